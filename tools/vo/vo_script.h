// The voice-over script: every line a voice-over widget can play with the shipped content, with the
// text to speak, the voice to speak it in and the file it goes to.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace VoTool {

// An espeak-ng voice with its speed (espeak's words per minute; 130 comes out at about 150 spoken
// words a minute) and pitch (0-99).
struct Voice {
  std::string name = "en-us";
  int speed = 128;
  int pitch = 50;
};

struct VoiceLine {
  std::string key;       // the voice-over key (a localization key, with a contact's suffix where one applies)
  std::string text;      // what is spoken: the English text without markup
  Voice voice;
  std::string fileName;  // the key with "/" replaced by "_", and ".ogg"
};

// Lists the lines of the content under assetsDir: interview replies (the shared new-question replies
// once per contact suffix), the president's lines, challenge introductions and the contacts'
// name-and-occupation lines. Voices come from assetsDir/VO/voices.json, else from a built-in palette.
// What cannot be resolved (a key without English text, an unreadable file) is added to *problems.
std::vector<VoiceLine> CollectLines(const std::filesystem::path& assetsDir, std::vector<std::string>* problems);

// Text as it is read aloud: rich-text markup removed and spaces collapsed.
std::string SpokenText(std::string_view richText);

// The file name of a voice-over key: every "/" replaced by "_", then ".ogg".
std::string FileNameOf(const std::string& key);

}  // namespace VoTool
