/*
 * Drives toggles, a slider, a text field and a filled image, mostly through the pointer, key and
 * text events a player would cause. Listeners record what they hear, so the number and order of
 * notifications are checked along with the final state. The text field tests share a setup that
 * builds the field and clicks it, because keys and typed text go to the focused control. The
 * field's own text can be read at once, while the visible text and the placeholder are read after
 * a runtime step.
 */
#include "ui_fixture.h"

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace Engine::Testing {
namespace {

class ControlsTest : public UiTest {
 protected:
  // Initialised while the fixture is constructed, after its UiTest base, so it is ready when a
  // derived SetUp uses it.
  Object* screen = Screen();
};

TEST_F(ControlsTest, AToggleGroupKeepsExactlyOneToggleOn) {
  auto* group = screen->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::string heard;
  for (int i = 0; i < 3; ++i) {
    // Rows start 100 apart and are 80 high, so a click at y 40 lands on toggle 0 and one at y 240
    // on toggle 2.
    Image* row = Box(screen, ("T" + std::to_string(i)).c_str(), {0, i * 100.0f, 300, 80});
    auto* toggle = row->GetObject()->AddComponent<Toggle>();
    toggle->graphic = Box(row->GetObject(), "Check", {0, 0, 40, 40});
    toggle->SetGroup(group);
    toggle->onValueChanged.Subscribe([&heard, i](bool on) { heard += std::to_string(i) + (on ? "+ " : "- "); });
    toggles.push_back(toggle);
  }
  Events().Click({100, 40});
  Events().Click({100, 240});
  // The toggle that loses its place announces first: "0- " comes before "2+ ".
  EXPECT_EQ(heard, "0+ 0- 2+ ");
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
  EXPECT_FALSE(toggles[0]->graphic->GetObject()->ActiveSelf());  // the check mark hides while off
  EXPECT_TRUE(toggles[2]->graphic->GetObject()->ActiveSelf());
  Events().Click({100, 240});  // the player cannot switch the last one off
  EXPECT_TRUE(toggles[2]->IsOn());
  group->allowSwitchOff = true;
  Events().Click({100, 240});
  EXPECT_FALSE(group->AnyTogglesOn());
  // The group rule holds for silent changes too. Turning on toggle 0 takes toggle 1 off again, and
  // the log below gains only the "2- " from the click.
  toggles[1]->SetIsOnWithoutNotify(true);
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[0]}));
  EXPECT_EQ(heard, "0+ 0- 2+ 2- ");
  Object::Destroy(toggles[0]->GetObject());
  runtime.Step();
  EXPECT_EQ(group->Toggles().size(), 2u);
}

TEST_F(ControlsTest, ASliderClampsRoundsAndFollowsThePointer) {
  Object* o = Box(screen, "Slider", {100, 100, 400, 40})->GetObject();
  auto* slider = o->AddComponent<Slider>();
  slider->fillRect = Place(o, "Fill", {0, 0, 0, 0});
  slider->handleRect = Place(o, "Handle", {0, 0, 20, 0});
  slider->minValue = 0;
  slider->maxValue = 100;
  std::vector<float> heard;
  slider->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });
  // Traced in order: 50 is a change, the second 50 is not, 150 is cut to 100, -3 is raised to 0.
  // NAN also gives 0, which the slider already holds, so three announcements remain.
  const std::pair<float, float> values[] = {{50, 50}, {50, 50}, {150, 100}, {-3, 0}, {NAN, 0}};
  for (auto [in, out] : values) {
    slider->SetValue(in);
    EXPECT_FLOAT_EQ(slider->Value(), out);
  }
  EXPECT_EQ(heard, (std::vector<float>{50, 100, 0}));  // only changes are announced
  slider->wholeNumbers = true;
  // The track starts at x 100 and is 400 wide: (200 - 100) / 400 = 0.25, which is 25 on a scale of
  // 0 to 100.
  Events().Click({200, 120});  // a quarter along the track
  EXPECT_FLOAT_EQ(slider->Value(), 25);
  EXPECT_FLOAT_EQ(slider->fillRect->Transform().anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect->Transform().anchorMin.x, 0.25f);
  Events().Drag({200, 120}, {1000, 120});  // dragged past the end
  EXPECT_FLOAT_EQ(slider->Value(), 100);
  slider->direction = Slider::Direction::RightToLeft;
  Events().Click({200, 120});
  // The same spot counts from the other end now: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(slider->Value(), 75);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.75f);
  slider->interactable = false;
  // This point would give a value near 12 if the click were taken, so a value still at 75 shows it
  // was ignored.
  Events().Click({450, 120});
  EXPECT_FLOAT_EQ(slider->Value(), 75);
}

class InputFieldTest : public ControlsTest {
 protected:
  void SetUp() override {
    Object* o = Box(screen, "Field", {100, 100, 600, 80})->GetObject();
    text = Place(o, "Text", {0, 0, 600, 80})->AddComponent<Text>();
    hint = Place(o, "Placeholder", {0, 0, 600, 80})->AddComponent<Text>();
    hint->SetText("Your name");
    field = o->AddComponent<InputField>();
    field->textComponent = text;
    field->placeholder = hint;
    field->onValueChanged.Subscribe([this](const std::string&) { ++changes; });
    field->onSubmit.Subscribe([this](const std::string& t) { submitted.push_back(t); });
    field->onEndEdit.Subscribe([this](const std::string& t) { ended.push_back(t); });
    // Gives Tab another control to move to, so that a test can leave the field.
    Box(screen, "Next", {100, 300, 600, 80})->GetObject()->AddComponent<Button>();
    Events().Click({400, 140});
    ASSERT_TRUE(field->IsFocused());
  }
  // The listeners below die before the engine, which still ends the edit as it tears the field down.
  void TearDown() override { field->onEndEdit.Clear(); }
  // Text and keys travel separately: typed characters arrive only through this helper, and Press
  // sends editing keys and shortcuts.
  void Type(std::string_view s) { Events().TextInput(s); }
  void Press(Key k, KeyMods m = {}) { Events().KeyDown(k, m); }
  Text* text = nullptr;
  Text* hint = nullptr;
  InputField* field = nullptr;
  int changes = 0;
  std::vector<std::string> submitted, ended;
};

TEST_F(InputFieldTest, EditsAtTheCaretByWholeCharacters) {
  Type("Nino");
  Press(Key::Left);
  Press(Key::Backspace);          // removes the second 'n'
  Type("\xC3\xB1");               // ñ
  EXPECT_EQ(field->GetText(), "Ni\xC3\xB1o");
  // The caret counts characters, not bytes: N, i and ñ make 3, although they take four bytes.
  EXPECT_EQ(field->CaretPosition(), 3u);
  Press(Key::Backspace);          // the two bytes of ñ go together
  EXPECT_EQ(field->GetText(), "Nio");
  Press(Key::Home);
  Press(Key::Delete);
  Press(Key::End);
  Type("s");
  EXPECT_EQ(field->GetText(), "ios");
  // One change for each Type call, however many characters it holds, and one for each deletion.
  // Here that is three of each, and moving the caret adds none.
  EXPECT_EQ(changes, 6);
  runtime.Step();
  EXPECT_EQ(text->GetText(), "ios");
  EXPECT_FALSE(hint->Enabled());
  // The second modifier flag turns the letter into a shortcut, here select-all.
  Press(Key::A, {false, true});
  Type("Ana");                    // typing after select-all replaces everything
  EXPECT_EQ(field->GetText(), "Ana");
  Press(Key::A, {false, true});
  Press(Key::Backspace);
  EXPECT_EQ(field->GetText(), "");
  runtime.Step();
  EXPECT_TRUE(hint->Enabled());
}

TEST_F(InputFieldTest, PasteIsCleanedAndLimited) {
  field->characterLimit = 8;
  Events().setClipboard("line one\nline\ttwo\x01");
  Press(Key::V, {false, true});
  EXPECT_EQ(field->GetText(), "line one");  // newline and control characters dropped, then cut to 8
  Type("more");
  EXPECT_EQ(field->GetText(), "line one");
  field->SetText("\xFF" "ok");            // broken UTF-8 is replaced, never kept
  // The single bad byte becomes U+FFFD, which takes three bytes in UTF-8, and the text after it is
  // kept.
  EXPECT_EQ(field->GetText(), "\xEF\xBF\xBD" "ok");
}

TEST_F(InputFieldTest, PasswordsAreMaskedAndNeverCopied) {
  field->contentType = InputField::ContentType::Password;
  Events().setClipboard("clipboard");
  Type("s3cr\xC3\xA9t");
  runtime.Step();
  EXPECT_EQ(field->GetText(), "s3cr\xC3\xA9t");
  // One bullet per character: six here, although the text is seven bytes long.
  EXPECT_EQ(text->GetText(), "\u2022\u2022\u2022\u2022\u2022\u2022");
  Press(Key::C, {false, true});
  Press(Key::X, {false, true});
  EXPECT_EQ(Events().getClipboard(), "clipboard");
  EXPECT_EQ(field->GetText(), "s3cr\xC3\xA9t");
}

TEST_F(InputFieldTest, NumberFieldsKeepOnlyANumber) {
  field->contentType = InputField::ContentType::IntegerNumber;
  Type("-1a2-3");
  // A minus sign counts only at the front, so the second one is dropped together with the letter.
  EXPECT_EQ(field->GetText(), "-123");
  field->contentType = InputField::ContentType::DecimalNumber;
  field->SetText("3,5.2x");
  // The comma is taken as the decimal point, so the later full stop has no place left and is
  // dropped along with the x.
  EXPECT_EQ(field->GetText(), "3.52");
}

TEST_F(InputFieldTest, EnterSubmitsAndLeavingEndsTheEdit) {
  Type("Ada");
  Press(Key::Space);  // a key press, not text: the text arrives as text input
  Type(" L");
  Press(Key::Enter);
  EXPECT_EQ(submitted, (std::vector<std::string>{"Ada L"}));
  Press(Key::Tab);
  // Enter ends the edit as well as submitting it, and leaving with Tab ends it once more, hence
  // two entries.
  EXPECT_EQ(ended, (std::vector<std::string>{"Ada L", "Ada L"}));
  field->lineType = InputField::LineType::MultiLine;
  field->Select();
  Press(Key::Enter);
  Type("x");
  EXPECT_EQ(field->GetText(), "Ada L\nx");
  // In a multi-line field Enter adds a line break and submits nothing, so the count stays at the
  // one from before.
  EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(ControlsTest, ImagesFillFromEitherEnd) {
  // One pixel now stands for 10 canvas units. A quarter of the bar covers pixel columns 0 to 47,
  // or 144 to 191 when it fills from the end, and the probes at 40, 60 and 160 are chosen around
  // those limits.
  Display::SetWindowSize(192, 108);
  Box(screen, "Back", {0, 0, 1920, 1080}, Color::Hex(0x000000));
  Image* bar = Box(screen, "Bar", {0, 0, 1920, 1080}, Color::Hex(0xFFFFFF));
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0.25f);
  const PixelBuffer* frame = &Display::RenderFrame();
  EXPECT_EQ(frame->ColorAt(40, 50), Color::Hex(0xFFFFFF));
  EXPECT_EQ(frame->ColorAt(60, 50), Color::Hex(0x000000));
  bar->fillFromEnd = true;
  frame = &Display::RenderFrame();
  EXPECT_EQ(frame->ColorAt(40, 50), Color::Hex(0x000000));
  EXPECT_EQ(frame->ColorAt(160, 50), Color::Hex(0xFFFFFF));
  bar->SetFillAmount(-1);
  EXPECT_EQ(bar->fillAmount, 0);
  EXPECT_EQ(Display::RenderFrame().ColorAt(160, 50), Color::Hex(0x000000));
}

}  // namespace
}  // namespace Engine::Testing
