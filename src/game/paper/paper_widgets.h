// Builders for the pieces of paper the decision, briefing and results screens are made of: sheets,
// headings and body text in the desk's type, buttons in the desk's colours, and the brass seal.
// Each creates a named object under parent (tests find it by path) and returns its main component;
// texts that show a string-table key get a LocalizedText, plain texts (names, numbers) do not.
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/paper/desk_palette.h"
#include "text_audio/localized_text.h"

namespace Vantor::Paper {

enum class ButtonLook { Primary, Secondary, Quiet };

// The serif family when its font files can be opened, else the default family.
std::string SerifFamily();

// A sheet of paper (rounded a little, soft shadow) that stretches over its parent until placed.
Engine::Image* Sheet(Engine::Object* parent, std::string name, Engine::Color color = Desk::kPaper);
// A text showing the current language's text of key.
Engine::Text* Localized(Engine::Object* parent, std::string name, const std::string& key, float size,
                        Engine::Color color = Desk::kInk, bool serif = false);
// A text showing text as written (a name, a number, a date).
Engine::Text* Plain(Engine::Object* parent, std::string name, std::string text, float size,
                    Engine::Color color = Desk::kInk, bool serif = false);
// The LocalizedText of a text made by Localized (null for a plain one).
Brindle::LocalizedText* KeyOf(Engine::Text* text);
// A button with a centred, localized label (child "Label"), at least a touch target tall.
Engine::Button* MakeButton(Engine::Object* parent, std::string name, const std::string& labelKey,
                           ButtonLook look = ButtonLook::Primary, Engine::Vec2 size = {360, Desk::kTouch});
// A button a stage's player presses, carrying its autoplay hint: at `at` of parent (whose top-left
// lies at parentOrigin on the canvas), moved left when it would reach into the quit button's corner.
Engine::Button* StageButton(Engine::Object* parent, std::string name, const std::string& key, Engine::Rect at,
                            const char* stage, const char* action, std::function<void()> onClick,
                            ButtonLook look = ButtonLook::Primary, Engine::Vec2 parentOrigin = {0, 0});
// The wooden desk over root with a parchment blotter on it, inside the margin and below `top`.
Engine::Image* DeskWithBlotter(Engine::Object* root, float margin, float top);
// A selectable row: a check box on the left and a wrapped, localized text (child "Label").
Engine::Toggle* MakeChoiceRow(Engine::Object* parent, std::string name);
// A rubber stamp: a bold, condensed word on paper in an outline of color (oxblood for
// "INTERVIEWED", pine for a match), that lands when shown; stretched over parent until placed. Its
// paper is child "Face", the word "Face/Label".
Engine::Object* Stamp(Engine::Object* parent, std::string name, const std::string& key, Engine::Color color, float size = 28);
// A speech card's two tails (children "TailLeft" and "TailUp", both hidden): paper, with inked edges
// for a card with an ink outline.
void AddSpeechTails(Engine::Object* card, bool inked);
// Shows the tail on the card's top edge (up) or left edge, `along` from its top-left corner, its base
// `overlap` into the card; hides the other.
void ShowSpeechTail(Engine::Object* card, bool up, float along, float overlap = 3);
// The brass seal (the picture images/certificate/seal.svg, else a drawn ring with a star), size wide.
Engine::Object* Seal(Engine::Object* parent, std::string name, float size);
// A star, size tall, stretched over its parent until placed: the picture images/ui/stars/full.svg
// (empty.svg when not lit), else a brass star glyph.
Engine::Object* Star(Engine::Object* parent, std::string name, float size, bool lit = true);
// An image of assets/images/<file> stretched over parent; null (nothing made) when there is no such file.
Engine::Image* PictureIfPresent(Engine::Object* parent, std::string name, const std::string& file);
// r moved left, when needed, so it stays out of the bottom-right corner of a canvas of that size
// that the game scene keeps for its menu button.
Engine::Rect ClearOfQuitCorner(Engine::Rect r, Engine::Vec2 canvas);
// Insets of a child stretched over its parent.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};
// A localized text (child "Viewport/Content/Text") in a scroll view stretched over parent within
// insets, for long texts: it wraps at the view's width, keeps its size and scrolls, fading into
// `background` where it is cut.
Engine::Text* ScrollingText(Engine::Object* parent, std::string name, const std::string& key, float size, Insets insets,
                            Engine::Color background, Engine::Color color = Desk::kInk, bool serif = true);
// Places o at a rectangle of its parent's top-left coordinates.
void PlaceAt(Engine::Object* o, Engine::Rect rect);

}  // namespace Vantor::Paper
