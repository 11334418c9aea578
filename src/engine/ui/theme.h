// The look shared by every screen: colours, corner radii and type sizes (reference units).
#pragma once

#include "engine/math.h"

namespace Engine::Theme {

inline constexpr Color kBackground = Color::Hex(0x0F1B2D);   // behind the screens
inline constexpr Color kBackgroundTop = Color::Hex(0x173052);
inline constexpr Color kSurface = Color::Hex(0xFFFFFF);      // cards and dialogs
inline constexpr Color kSurfaceMuted = Color::Hex(0xF1F4F9); // wells, tracks, list rows
inline constexpr Color kBorder = Color::Hex(0xD5DCE6);
inline constexpr Color kShadow = Color::Hex(0x000000, 0.22f);
inline constexpr Color kPrimary = Color::Hex(0x2457D6);      // main actions, fills, links
inline constexpr Color kPrimaryText = Color::Hex(0xFFFFFF);
inline constexpr Color kSecondary = Color::Hex(0xE3E9F4);
inline constexpr Color kAccent = Color::Hex(0xF2B632);       // focus ring, highlights
inline constexpr Color kText = Color::Hex(0x1F2933);
inline constexpr Color kTextMuted = Color::Hex(0x5B6B7F);
inline constexpr Color kTextOnDark = Color::Hex(0xF5F7FA);
inline constexpr Color kTextOnDarkMuted = Color::Hex(0xA9B8CC);
inline constexpr Color kDanger = Color::Hex(0xC8372D);
inline constexpr Color kSuccess = Color::Hex(0x2E8B57);

inline constexpr float kRadius = 18;        // cards
inline constexpr float kControlRadius = 12; // buttons, fields
inline constexpr float kTitleSize = 56;
inline constexpr float kHeadingSize = 36;
inline constexpr float kBodySize = 30;
inline constexpr float kSmallSize = 24;  // the smallest text a player must read
inline constexpr float kControlHeight = 72;

}  // namespace Engine::Theme
