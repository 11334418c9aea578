// The colours, type and sizes of the adviser's desk: period government paper on a desk, shared by
// the decision, briefing and results screens. Sizes are reference-canvas units (1920x1080).
#pragma once

#include <string_view>

#include "engine/math.h"

namespace Vantor::Desk {

inline constexpr Engine::Color kInk = Engine::Color::Hex(0x1B2A41);        // body text on paper, outlines
inline constexpr Engine::Color kNavy = Engine::Color::Hex(0x23395B);       // title bars, primary buttons
inline constexpr Engine::Color kPaper = Engine::Color::Hex(0xFBF8F2);      // cards, documents
inline constexpr Engine::Color kManila = Engine::Color::Hex(0xE8D3A2);     // folders, tabs
inline constexpr Engine::Color kParchment = Engine::Color::Hex(0xF3EBDD);  // behind paper
inline constexpr Engine::Color kOxblood = Engine::Color::Hex(0x8C2F39);    // stamps, the CON side
inline constexpr Engine::Color kBrass = Engine::Color::Hex(0xB08D57);      // stars, seals, highlights
inline constexpr Engine::Color kPine = Engine::Color::Hex(0x3E7C59);       // the PRO side, success
inline constexpr Engine::Color kSlate = Engine::Color::Hex(0x5B6B7A);      // secondary text
inline constexpr Engine::Color kDesk = Engine::Color::Hex(0x5A3E2B);       // the wooden desk under the paper
inline constexpr Engine::Color kDeskDark = Engine::Color::Hex(0x3F2B1E);
inline constexpr Engine::Color kShadow = Engine::Color::Hex(0x000000, 0.28f);

inline constexpr std::string_view kSerif = "DejaVu Serif";
inline constexpr std::string_view kSans = "DejaVu Sans";

inline constexpr float kBody = 30;
inline constexpr float kDialogue = 34;
inline constexpr float kHeading = 48;
inline constexpr float kTitle = 60;
inline constexpr float kSmall = 24;      // the floor for anything a player reads
inline constexpr float kTouch = 88;      // smallest touch target
inline constexpr float kMarginLandscape = 64;
inline constexpr float kMarginPortrait = 48;
// The bottom-right corner the game scene keeps for its menu button (inside the margins, with a
// gap around it): no control goes there.
inline constexpr float kChromeCornerWidth = 340;
inline constexpr float kChromeCornerHeight = 168;

}  // namespace Vantor::Desk
