// The certificate screen as the director sees it: the UI root registered as "Certificate" implements
// this, and the director fills it when the results stage opens.
#pragma once

namespace Vantor {

class ICertificate {
 public:
  virtual ~ICertificate() = default;
  virtual void SetContent() = 0;  // fills the page from the active challenge and its score
};

}  // namespace Vantor
