/*
 * Answers requests for voice files through the page. The installed fetcher declines a path,
 * answers at once for a file already there, or starts a coroutine that polls the page's request
 * until it ends.
 */
#include "engine/platform/web/web_audio_voice_files.h"

#include "engine/on_demand_files.h"
#include "engine/wait.h"

// The page side, in web_audio_voice_files.js.
extern "C" {
void vantor_voice_file_fetch(int request, const char* url, const char* path);
int vantor_voice_file_status(int request);  // -1 while it runs
void vantor_voice_file_error(int request, char* out, int size);
void vantor_voice_file_release(int request);
}

namespace Engine::Web {
namespace {

// Strings are taken by value so the coroutine owns them for as long as it runs.
Task<OnDemandFiles::Answer> Fetch(std::string url, std::string path) {
  static int nextRequest = 1;
  int request = nextRequest++;
  vantor_voice_file_fetch(request, url.c_str(), path.c_str());
  // Zero also ends the wait, so a fetch that got no answer still returns.
  Until answered([request] { return vantor_voice_file_status(request) >= 0; });
  co_await answered;
  OnDemandFiles::Answer answer;
  answer.statusCode = vantor_voice_file_status(request);
  char error[256] = {};
  vantor_voice_file_error(request, error, sizeof error);
  answer.error = error;
  vantor_voice_file_release(request);
  co_return answer;
}

}  // namespace

void InstallVoiceFileFetch(const Files::Path& folder, const std::string& baseUrl) {
  OnDemandFiles::SetFetcher([folder, baseUrl](const Files::Path& path) -> std::optional<Task<OnDemandFiles::Answer>> {
    std::string name = path.filename().string();
    // With folder /assets/VO, /assets/VO/a.ogg passes, while /assets/VO/sub/a.ogg and
    // /assets/VO/.a give nullopt.
    if (path.parent_path() != folder || name.empty() || name[0] == '.') return std::nullopt;  // plain file names only
    if (Files::IsFile(path)) return Task<OnDemandFiles::Answer>::FromResult({});  // fetched before
    return Fetch(baseUrl, path.string());
  });
}

}  // namespace Engine::Web
