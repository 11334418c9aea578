// The last stage: the historical comparison, the results with their stars, and the certificate.
// The certificate raises StageEvents::CloseCertificate when it closes.
#pragma once

#include "game/contracts/view_manager.h"

namespace Vantor {

class ResultsViewManager : public ViewManager {
 public:
  virtual void OpenHistoricalComparisonScreen() = 0;  // the first page of the stage
  virtual void CloseCertificate() = 0;                // shows the results again after the certificate
  // CloseView(): hides the stage.
};

}  // namespace Vantor
