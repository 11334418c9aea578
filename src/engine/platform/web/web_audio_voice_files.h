// Voice-over on demand in the browser: the voice files are not in the bundle's preloaded data but
// beside the page (bundle/VO/), and a line's file is fetched the first time it is needed, then kept
// in the read-only data folder, so the voice-over code reads it as it would on the desktop. A
// missing file answers 404; a fetch that gets no answer answers 0 (the voice-over's retry dialog).
#pragma once

#include <string>

#include "engine/files.h"

namespace Engine::Web {

// Fetches files of folder (e.g. "/assets/VO") from baseUrl (relative to the page, e.g. "VO/").
void InstallVoiceFileFetch(const Files::Path& folder, const std::string& baseUrl);

}  // namespace Engine::Web
