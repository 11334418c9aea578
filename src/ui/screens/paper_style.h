// The adviser's-desk look of the front-end screens: the palette, paper cards, a dimming scrim,
// localized labels and buttons, and the short fade-and-scale a dialog makes when it appears.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Tessary::Paper {

inline constexpr Engine::Color kInk = Engine::Color::Hex(0x1B2A41);
inline constexpr Engine::Color kNavy = Engine::Color::Hex(0x23395B);
inline constexpr Engine::Color kPaper = Engine::Color::Hex(0xFBF8F2);
inline constexpr Engine::Color kManila = Engine::Color::Hex(0xE8D3A2);
inline constexpr Engine::Color kParchment = Engine::Color::Hex(0xF3EBDD);
inline constexpr Engine::Color kOxblood = Engine::Color::Hex(0x8C2F39);
inline constexpr Engine::Color kBrass = Engine::Color::Hex(0xB08D57);
inline constexpr Engine::Color kPine = Engine::Color::Hex(0x3E7C59);
inline constexpr Engine::Color kSlate = Engine::Color::Hex(0x5B6B7A);

inline constexpr float kBody = 30;
inline constexpr float kHeading = 48;
inline constexpr float kTitle = 64;
inline constexpr float kSmall = 24;       // the floor for anything a player reads
inline constexpr float kTarget = 88;      // touch target height
inline constexpr float kGap = 24;

enum class Kind { Primary, Secondary, Danger };

// A full-screen root object (inactive until its screen opens) that stretches over the canvas.
Engine::Object* ScreenRoot(Engine::Object* canvas, const std::string& name);
// A dark, input-blocking layer behind a dialog.
Engine::Image* Scrim(Engine::Object* parent, float alpha = 0.6f);
// A paper card of the given size centred on the parent (offset moves it), with a soft shadow.
Engine::Image* Card(Engine::Object* parent, const std::string& name, Engine::Vec2 size, Engine::Vec2 offset = {0, 0},
                    Engine::Color color = kPaper);
// A dialog's card: a scrim over parent and a card of that size centred on it, which fades and scales
// in when shown and keeps the keyboard focus among its controls (Engine::ModalScope).
Engine::Image* ModalCard(Engine::Object* parent, const std::string& name, Engine::Vec2 size);
// The navy title band across the top of a card, with a brass rule under it and the heading of key.
Engine::Text* TitleBand(Engine::Object* card, const std::string& key);
// A text showing the current language's text of key.
Engine::Text* Say(Engine::Object* parent, const std::string& name, const std::string& key, float size = kBody,
                  Engine::Color color = kInk, Engine::TextAlign align = Engine::TextAlign::Left);
// A button of the given kind and size with a localized label.
Engine::Button* Action(Engine::Object* parent, const std::string& name, const std::string& key, Kind kind,
                       Engine::Vec2 size);
// Places objects in a row (or, when vertical, a column) of equal cells centred at offset.
void Row(const std::vector<Engine::Object*>& items, Engine::Vec2 cell, Engine::Vec2 offset, bool vertical = false,
         float gap = kGap);
// A check box with a localized label.
Engine::Toggle* Check(Engine::Object* parent, const std::string& name, const std::string& key, Engine::Vec2 size);
// A 0..100 slider in whole numbers.
Engine::Slider* Volume(Engine::Object* parent, const std::string& name, Engine::Vec2 size);
// A text field with a localized placeholder.
Engine::InputField* Field(Engine::Object* parent, const std::string& name, const std::string& placeholderKey,
                          bool password, Engine::Vec2 size);
// Sets a fixed size and centre offset within the parent.
void Place(Engine::Object* object, Engine::Vec2 size, Engine::Vec2 offset, Engine::Vec2 anchor = {0.5f, 0.5f});
// Shows the picture assets/images/<name>.svg (or .png) on the image when the file exists; otherwise
// the image keeps its shape.
bool UsePictureIfPresent(Engine::Image* image, const std::string& name);
// A picture of the canvas's proportions (1920x1080) centred on the parent: covering it (cropped at the
// sides in portrait) or fitting its width; null when the file does not exist.
Engine::Image* CanvasPicture(Engine::Object* parent, const std::string& objectName, const std::string& pictureName,
                             bool portrait, bool cover);

// Fades an object's group in and scales it from 0.96 to 1 over 200 ms whenever it becomes active.
class Appear : public Engine::Component {
 public:
  float seconds = 0.2f;

 protected:
  void OnEnable() override;

 private:
  Engine::Routine AppearCR();
};

}  // namespace Tessary::Paper
