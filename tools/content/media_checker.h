// The files content and screens name: every picture, prefab, sound, timeline, animator and voice
// file must exist.
//
// - Prefabs: every prefab name of the catalogue (presidentialSetting, interviewSetting, icon,
//   suggestionHelpPrefab, a challenge's icon) and of the characters (prefab, as a resource name) is
//   listed in "images/prefabs.json", and every picture listed there is a file.
// - Pictures: a character's Thumbnail and MapPawn (paths relative to the assets folder).
// - Sounds: every file of "audio/sounds.json", each president's themeSongId as one of its music ids,
//   and the sound clips of "timelines/*.json".
// - Screens: "content/screen_media.json" lists what the screens load by name:
//   {"pictures": [path], "animators": [path], "timelines": [path], "sounds": [id], "voice": [key]}.
// - Voice: a file in "VO/" for every voiced key of the content (the lines `vo generate` speaks) and
//   every voice key of the screens.
#pragma once

#include <filesystem>

#include "content/content_loader.h"
#include "content/content_problem.h"

namespace Vantor {

struct MediaCheckOptions {
  bool voice = true;  // false before the voice files were generated: skips the "VO/" files
};

ContentProblems CheckMedia(const GameContent& content, const std::filesystem::path& assetsDir,
                           const MediaCheckOptions& options = {});

}  // namespace Vantor
