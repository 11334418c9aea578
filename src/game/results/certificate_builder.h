// Builds the certificate screen: a landscape page in the desk's palette (serif heading, the player,
// the president and the challenge, the recommendation, the contacts with their stars, the
// findings for and against it, date, play time, score and a brass seal), the save and back buttons, the
// saved-to notice and the save prompt. The page is laid out at PAGE size and scaled to the screen;
// a saved picture is CAPTURE pixels.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "game/results/certificate_ui.h"

namespace Vantor {

inline constexpr Engine::Vec2 CERTIFICATE_PAGE{1920, 1356};
inline constexpr int CERTIFICATE_CAPTURE_WIDTH = 2400, CERTIFICATE_CAPTURE_HEIGHT = 1695;
inline constexpr int CERTIFICATE_CONTACT_ROWS = 4;   // every contact a challenge offers
inline constexpr int CERTIFICATE_STARS = 3;          // findings an interview can yield
// Page areas: the findings list, and the seal's corner, which no text enters.
inline constexpr Engine::Rect CERTIFICATE_FINDINGS_AREA{640, 612, 1120, 568};
inline constexpr Engine::Rect CERTIFICATE_SEAL_ZONE{1560, 236, 220, 250};

// The screen as a new root of the active scene (drawn above the game), closed until opened.
CertificateUI* BuildCertificateScreen(Engine::Scene& scene);

}  // namespace Vantor
