/*
 * Picks the partner's two session cookies out of the page's cookie text, read afresh on each call.
 */
#include "services/host_page_partner.h"

namespace Tessary {

std::string HostPageSessionProvider::GetPelion() const {
  return Engine::HostPage::CookieValue(page_.Cookies(), "pelion_session");
}

std::string HostPageSessionProvider::GetUser() const {
  return Engine::HostPage::CookieValue(page_.Cookies(), "user_session");
}

}  // namespace Tessary
