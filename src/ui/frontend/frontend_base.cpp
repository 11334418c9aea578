/*
 * Keeps a weak record of the newest front end, so that destroying an older one leaves the record
 * alone.
 */
#include "ui/frontend/frontend_base.h"

namespace Tessary {

namespace {
Engine::Weak<FrontendBase>& Latest() {
  static Engine::Weak<FrontendBase> latest;
  return latest;
}
}  // namespace

FrontendBase::FrontendBase() { Latest() = Engine::Weak<FrontendBase>(this); }

FrontendBase::~FrontendBase() {
  if (Latest().Is(this)) Latest().Reset();
}

FrontendBase* FrontendBase::Instance() { return Latest().Get(); }

}  // namespace Tessary
