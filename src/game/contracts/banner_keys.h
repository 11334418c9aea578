// The banner texts of the game screens (string-table keys).
#pragma once

namespace Vantor {

struct BannerLocalizationKeys {
  static constexpr const char* presidentSelectKey = "UI/Banner/President";  // president selection
  static constexpr const char* challengeSelectKey = "UI/Banner/Challenge";  // challenge selection, with a back action
  static constexpr const char* decisionSelectKey = "UI/Banner/Decision";    // suggestion selection
  static constexpr const char* highlightInsightKey = "UI/Banner/Highlight"; // the finding to highlight in the room
  static constexpr const char* finalScoreKey = "UI/Banner/Score";           // results
};

}  // namespace Vantor
