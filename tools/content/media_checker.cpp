/*
 * Looks up each media file that the catalogue, the characters and the JSON manifests name, and
 * collects a problem for each reference that leads nowhere. CheckMedia builds one checker and runs
 * its steps in a fixed order, all adding to the same problem list. The order matters: the sound
 * step fills the id sets that the screen step searches, and the screen step stores the voice keys
 * that the voice step checks last. Files are tested for existence; only the JSON manifests and
 * timelines are opened here.
 */
#include "media_checker.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "vo_script.h"

namespace Vantor {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Used only as the file name in problems, since the catalogue arrives already loaded. The three
// paths below are also read from disk.
const char* CATALOGUE = "content/catalogue.json";
const char* PREFABS = "images/prefabs.json";
const char* SOUNDS = "audio/sounds.json";
const char* SCREENS = "content/screen_media.json";

// A prefab field may hold a project path ("Assets/Resources/X.prefab"); the game loads "X".
std::string ResourceName(std::string prefab) {
  // "Assets/Resources/UI/Ann.prefab" becomes "UI/Ann". Prefix and suffix are removed
  // independently, and a name with neither comes back unchanged.
  const std::string prefix = "Assets/Resources/", suffix = ".prefab";
  if (prefab.rfind(prefix, 0) == 0) prefab.erase(0, prefix.size());
  if (prefab.size() > suffix.size() && prefab.compare(prefab.size() - suffix.size(), suffix.size(), suffix) == 0)
    prefab.erase(prefab.size() - suffix.size());
  return prefab;
}

class MediaChecker {
 public:
  MediaChecker(const GameContent& content, fs::path assets, MediaCheckOptions options, ContentProblems& problems)
      : c_(content), assets_(std::move(assets)), options_(options), problems_(problems) {}

  void Run() {
    Prefabs();
    Pictures();
    Sounds();
    Timelines();
    Screens();
    if (options_.voice) Voice();
  }

 private:
  // The JSON document of an optional file: nullopt (and no problem) when it is absent.
  std::optional<json> ReadOptional(const char* file) {
    if (!Engine::Files::Exists(assets_ / file)) return std::nullopt;
    return Read(file);
  }
  // Parsing runs with exceptions off, so bad JSON comes back as a discarded value. Each failure is
  // reported here, and callers only have to stop on nullopt.
  std::optional<json> Read(const char* file) {
    std::string error;
    auto text = Engine::Files::ReadAllText(assets_ / file, &error);
    if (!text) {
      Problem(file, "", "cannot be read: " + error);
      return std::nullopt;
    }
    auto parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      Problem(file, "", "is not a JSON object");
      return std::nullopt;
    }
    return parsed;
  }

  void File(const std::string& path, const std::string& file, const std::string& record, const char* what) {
    if (!Engine::Files::IsFile(assets_ / path)) Problem(file, record, std::string(what) + " \"" + path + "\" has no file");
  }

  void Prefabs() {
    std::vector<std::pair<std::string, std::string>> named;  // (record, prefab) for the catalogue
    for (const PresidentData* p : c_.catalogue.catalogue.Get<PresidentData>()) {
      std::string name = "PresidentData '" + p->Id + "' ";
      named.push_back({name + "presidentialSetting", p->presidentialSetting});
      named.push_back({name + "interviewSetting", p->interviewSetting});
      named.push_back({name + "icon", p->icon});
      named.push_back({name + "suggestionHelpPrefab", p->suggestionHelpPrefab});
    }
    for (const ChallengeData* ch : c_.catalogue.catalogue.Get<ChallengeData>())
      named.push_back({"ChallengeData '" + ch->Id + "' icon", ch->icon});
    std::vector<std::pair<std::string, std::string>> characters;
    for (const Halden::Data::Character* ch : c_.database.Get<Halden::Data::Character>())
      characters.push_back({"character " + std::to_string(ch->Id) + " prefab", ResourceName(ch->Prefab())});

    // The manifest is required only once some record names a prefab. If none does, the step ends
    // here and the pictures in the manifest are not checked either.
    bool anyNamed = false;
    for (auto* list : {&named, &characters})
      for (auto& entry : *list) anyNamed = anyNamed || !entry.second.empty();
    if (!anyNamed) return;
    auto manifest = Read(PREFABS);
    if (!manifest) return;
    // A manifest without "prefabs" counts as an empty list, so each prefab named by the content is
    // then reported as not listed.
    json prefabs = manifest->value("prefabs", json::object());
    for (auto& [name, prefab] : prefabs.items()) {
      std::string record = "prefab \"" + name + "\"";
      auto picture = [&](const json& value) {
        if (value.is_string()) File(value.get<std::string>(), PREFABS, record, "picture");
        else Problem(PREFABS, record, "a picture must be a path");
      };
      if (prefab.contains("picture")) picture(prefab["picture"]);
      for (const char* list : {"layers", "faces", "talking"})
        if (prefab.contains(list))
          for (auto& value : prefab[list]) picture(value);
      // "talking" pictures alone are not enough: a prefab needs a picture, layers or faces.
      if (!prefab.contains("picture") && !prefab.contains("layers") && !prefab.contains("faces"))
        Problem(PREFABS, record, "lists no picture");
    }
    // An empty name means that the record uses no prefab and is passed over.
    auto check = [&](const std::vector<std::pair<std::string, std::string>>& list, const char* file) {
      for (auto& [record, prefab] : list)
        if (!prefab.empty() && !prefabs.contains(prefab))
          Problem(file, record, "prefab \"" + prefab + "\" is not listed in " + PREFABS);
    };
    // Catalogue names are compared exactly as written, while character names have already been
    // through ResourceName.
    check(named, CATALOGUE);
    check(characters, "interviews");
  }

  // Both pictures are optional; only a path that is not empty has to lead to a file.
  void Pictures() {
    for (const Halden::Data::Character* ch : c_.database.Get<Halden::Data::Character>()) {
      std::string record = "character " + std::to_string(ch->Id);
      if (!ch->Thumbnail().empty()) File(ch->Thumbnail(), "interviews", record + " Thumbnail", "picture");
      if (!ch->MapPawn().empty()) File(ch->MapPawn(), "interviews", record + " MapPawn", "picture");
    }
  }

  void Sounds() {
    auto tables = ReadOptional(SOUNDS);
    // A missing sound manifest is a problem only for presidents that name a theme song. The id
    // sets then stay empty, so any sound id listed by the screens is reported later.
    if (!tables) {
      for (const PresidentData* p : c_.catalogue.catalogue.Get<PresidentData>())
        if (!p->themeSongId.empty())
          Problem(CATALOGUE, "PresidentData '" + p->Id + "' themeSongId", std::string(SOUNDS) + " does not exist");
      return;
    }
    if (tables->contains("titleMusic") && (*tables)["titleMusic"].is_string())
      File((*tables)["titleMusic"].get<std::string>(), SOUNDS, "titleMusic", "sound");
    for (const char* table : {"music", "sounds"})
      for (auto& entry : tables->value(table, json::array())) {
        // The id is recorded before its file is checked, so a missing sound file is reported once
        // here and not again wherever the id is used.
        std::string id = entry.value("id", "");
        (table == std::string("music") ? musicIds_ : soundIds_).insert(id);
        File(entry.value("file", ""), SOUNDS, std::string(table) + " '" + id + "'", "sound");
      }
    // Button profiles hold file paths, not ids from the tables above, and each of the three states
    // may be absent.
    for (auto& profile : tables->value("buttonProfiles", json::array()))
      for (const char* state : {"hover", "click", "disabled"})
        if (profile.contains(state))
          File(profile[state].get<std::string>(), SOUNDS, "buttonProfile '" + profile.value("id", "") + "' " + state, "sound");
    // Only music ids will do for a theme song; an id found only under "sounds" is reported.
    for (const PresidentData* p : c_.catalogue.catalogue.Get<PresidentData>())
      if (!p->themeSongId.empty() && !musicIds_.count(p->themeSongId))
        Problem(CATALOGUE, "PresidentData '" + p->Id + "' themeSongId",
                "\"" + p->themeSongId + "\" is no music id of " + SOUNDS);
  }

  void Timelines() {
    // The error code keeps a missing or unreadable folder from throwing. Having no timelines
    // folder is allowed.
    std::error_code ec;
    if (!fs::is_directory(assets_ / "timelines", ec)) return;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(assets_ / "timelines", ec))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the problems in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (auto& path : files) {
      std::string file = "timelines/" + path.filename().string();
      auto timeline = Read(file.c_str());
      // Read has already reported this file, so the remaining timelines are still checked.
      if (!timeline) continue;
      for (auto& track : timeline->value("tracks", json::array())) {
        if (track.value("type", "") != "sound") continue;
        for (auto& clip : track.value("clips", json::array()))
          if (clip.contains("sound") && clip["sound"].is_string())
            File(clip["sound"].get<std::string>(), file, "track '" + track.value("name", "") + "'", "sound");
      }
    }
  }

  void Screens() {
    auto screens = ReadOptional(SCREENS);
    if (!screens) return;
    // An absent list counts as empty, so the manifest may leave out any of its lists.
    auto list = [&](const char* name) {
      std::vector<std::string> out;
      for (auto& value : screens->value(name, json::array()))
        if (value.is_string()) out.push_back(value.get<std::string>());
      return out;
    };
    for (auto& path : list("pictures")) File(path, SCREENS, "pictures", "picture");
    for (auto& path : list("animators")) File(path, SCREENS, "animators", "animator");
    for (auto& path : list("timelines")) File(path, SCREENS, "timelines", "timeline");
    // Unlike a theme song, a screen's sound may come from either table.
    for (auto& id : list("sounds"))
      if (!soundIds_.count(id) && !musicIds_.count(id))
        Problem(SCREENS, "sounds", "\"" + id + "\" is no sound or music id of " + SOUNDS);
    screenVoice_ = list("voice");
  }

  // Content lines and screen keys are checked separately, so a key used by both can be reported
  // twice, each time with its own user.
  void Voice() {
    std::vector<std::string> unreadable;
    for (const auto& line : VoTool::CollectLines(assets_, &unreadable)) VoiceFile(line.key, "the content");
    for (const auto& key : screenVoice_) VoiceFile(key, SCREENS);
  }

  // The problem names the missing voice file itself as its file, and the message says who needs
  // it.
  void VoiceFile(const std::string& key, const std::string& user) {
    std::string file = "VO/" + VoTool::FileNameOf(key);
    if (!Engine::Files::IsFile(assets_ / file))
      Problem(file, "key \"" + key + "\"", "no voice file (voiced by " + user + "; run vantor-tool vo generate)");
  }

  void Problem(std::string file, std::string record, std::string message) {
    problems_.push_back({std::move(file), std::move(record), std::move(message)});
  }

  // The content and the problem list are references to the caller's objects, which must outlive
  // the checker. The folder and the options are its own copies.
  const GameContent& c_;
  fs::path assets_;
  MediaCheckOptions options_;
  ContentProblems& problems_;
  std::set<std::string> musicIds_, soundIds_;
  std::vector<std::string> screenVoice_;
};

}  // namespace

ContentProblems CheckMedia(const GameContent& content, const std::filesystem::path& assetsDir,
                           const MediaCheckOptions& options) {
  ContentProblems problems;
  MediaChecker(content, assetsDir, options, problems).Run();
  return problems;
}

}  // namespace Vantor
