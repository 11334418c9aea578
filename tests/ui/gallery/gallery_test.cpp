// The gallery played headless as a person would: by object path, pointer and keyboard, with real
// fonts, in both languages and both orientations. Screenshots are kept in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/anim/timeline.h"
#include "engine/audio/audio_mixer.h"
#include "engine/files.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "engine/render/canvas_walk.h"
#include "engine/render/layout.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "text_audio/audio_manager.h"
#include "text_audio/glossary/glossary_manager.h"
#include "ui/glossary_popup.h"
#include "text_audio/language_manager.h"
#include "ui/gallery/gallery_scene.h"
#include "ui/ui_animated.h"
#include "ui/ui_directory.h"
#include "ui/universal_confirmation.h"
#include "source_dir.h"

namespace {

using namespace Engine;

// The environment variable wins when it is set and not empty; otherwise the folder fixed at build
// time is used. An existing folder is fine, while one that can't be created throws and fails the
// test.
std::filesystem::path ShotsFolder() {
  const char* chosen = std::getenv("VANTOR_SCREENSHOTS");
  std::filesystem::path dir = chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(VANTOR_GALLERY_SHOTS);
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path Assets() {
  return TestSupport::SourceDir() / "assets";
}

// Each test runs once for every parameter set: a language, a width and a height. SetUp builds a
// headless platform of that size and loads the gallery in that language; the tests then click and
// type by path below the Gallery object and read the outcome from the status line or the
// components.
class GalleryTest : public testing::TestWithParam<std::tuple<const char*, int, int>> {
 protected:
  void SetUp() override {
    auto [language, w, h] = GetParam();
    Files::SetReadOnlyDataPath(Assets());
    // The main mixer is shared by the whole process, so it is cleared before and after each test
    // to keep volumes from leaking into the next one.
    AudioMixer::Main().Clear();
    Sdl::PlatformOptions options;
    options.headless = true;
    options.width = w;
    options.height = h;
    // The platform comes before the scene, so that the gallery is loaded with the window size of
    // this run already set.
    platform = std::make_unique<Sdl::Platform>(runtime, options);
    Vantor::RegisterGalleryScene(runtime.Scenes(), language);
    scene = runtime.Scenes().LoadNow("Gallery");
    ASSERT_TRUE(scene);
    // Lets a few frames pass before a test reads positions or sends input.
    runtime.RunFrames(4);
  }
  void TearDown() override {
    // The window size is global too, and this run may have been portrait or turned; the next test
    // gets the usual size back.
    Display::SetWindowSize(1920, 1080);
    AudioMixer::Main().Clear();
  }
  // Gives for example en_1920x1080, which keeps the screenshots of the parameter sets from
  // overwriting each other.
  std::string Tag() const {
    auto [language, w, h] = GetParam();
    return std::string(language) + "_" + std::to_string(w) + "x" + std::to_string(h);
  }
  // A wrong path is reported with its name but doesn't stop the test, and null comes back, so
  // callers that go on to use the object need a path that exists.
  Object* At(const std::string& path) {
    Object* o = scene->Find("Gallery/" + path);
    EXPECT_TRUE(o) << path;
    return o;
  }
  template <typename T>
  T* Find(const std::string& path) {
    // Null can mean two things here: the object is missing, which At has already reported, or it
    // has no such component, which nothing reports.
    Object* o = At(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Click(const std::string& path) {
    bool hit = EventSystem::Current().Click(At(path));
    // One frame runs after the click so that its effects show before the caller looks; the value
    // returned is the event system's answer from before that frame.
    runtime.Step();
    return hit;
  }
  std::string Status() { return Find<Text>("Status")->PlainText(); }
  bool English() const { return std::get<0>(GetParam()) == std::string("en"); }
  void Shot(const std::string& name) {
    // Drawing needs a fresh frame, so every screenshot also moves the clock on by one step. The
    // name becomes, for example, gallery_start_en_1920x1080.png.
    runtime.Step();
    ASSERT_TRUE(Display::SaveFramePng(ShotsFolder() / ("gallery_" + name + "_" + Tag() + ".png")));
  }

  // Declared before the platform, which is built on it: members are destroyed in reverse order, so
  // the platform goes first. The scene pointer owns nothing.
  Runtime runtime;
  std::unique_ptr<Sdl::Platform> platform;
  Scene* scene = nullptr;
};

TEST_P(GalleryTest, EveryCardIsOnScreenAndTheLanguageSwitches) {
  for (const char* card : {"Controls", "RichText", "Motion", "Sound"}) {
    Rect r = CanvasRectOf(*At(card));
    Vec2 canvas = Display::CanvasSize();
    // The whole card has to lie inside the canvas, edges included, and both sides are in canvas
    // units.
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.Right() <= canvas.x && r.Bottom() <= canvas.y) << card;
  }
  std::string heading = Find<Text>("Controls/Body/Heading")->PlainText();
  EXPECT_EQ(heading, English() ? "Controls" : "Controles");
  EXPECT_EQ(Status(), English() ? "Ready. Tab moves the focus; Enter or Space activates." : "Listo. Tab mueve el foco; Intro o Espacio activan.");
  runtime.RunFor(0.5);  // the panel has finished sliding in
  Shot("start");

  EXPECT_TRUE(Click("Actions/Language"));
  // The button goes to the other language, so the expected words are the reverse of those the run
  // started with.
  EXPECT_EQ(Find<Text>("Controls/Body/Heading")->PlainText(), English() ? "Controles" : "Controls");
  EXPECT_EQ(Brindle::GlossaryManager::Instance()->Current()->LanguageCode().ToString(), English() ? "es" : "en");
  Shot("switched");
}

TEST_P(GalleryTest, ControlsAnswerThePointerAndTheKeyboard) {
  EXPECT_TRUE(Click("Controls/Body/Buttons/Primary"));
  EXPECT_NE(Status().find(English() ? "Primary" : "Principal"), std::string::npos);
  // Keeps the text of the last action, since a disabled button shows itself only by leaving it as
  // it was.
  std::string before = Status();
  Click("Controls/Body/MoreButtons/Disabled");
  EXPECT_EQ(Status(), before);

  auto* hard = Find<Toggle>("Controls/Body/Difficulty/Hard");
  auto* easy = Find<Toggle>("Controls/Body/Difficulty/Easy");
  Click("Controls/Body/Difficulty/Hard");
  EXPECT_TRUE(hard->IsOn());
  // Only Hard was clicked, so Easy can be off only because the two belong to one choice.
  EXPECT_FALSE(easy->IsOn());

  // Type into the name field and submit with Enter.
  auto* name = Find<InputField>("Controls/Body/Fields/Name");
  Click("Controls/Body/Fields/Name");
  // Typed text goes to the focused control, which is why the field is clicked first.
  EventSystem::Current().TextInput("Ada");
  EventSystem::Current().KeyDown(Key::Enter);
  EXPECT_EQ(name->GetText(), "Ada");
  EXPECT_NE(Status().find("Ada"), std::string::npos);
  auto* password = Find<InputField>("Controls/Body/Fields/Password");
  password->SetText("secret");
  // Six characters give six bullets: the display hides the text but keeps its length.
  EXPECT_EQ(password->DisplayText(), "\u2022\u2022\u2022\u2022\u2022\u2022");

  // Tab reaches the controls in order and Space presses the focused button.
  EventSystem::Current().SetFocus(Find<Button>("Controls/Body/Buttons/Primary"));
  EventSystem::Current().KeyDown(Key::Tab);
  // Focus is held as a Selectable, so the button is looked up by that base type for the
  // comparison.
  EXPECT_EQ(EventSystem::Current().Focused(), Find<Selectable>("Controls/Body/Buttons/Secondary"));
  EventSystem::Current().KeyDown(Key::Space);
  runtime.Step();
  EXPECT_NE(Status().find(English() ? "Secondary" : "Secundario"), std::string::npos);
  Shot("controls");
}

TEST_P(GalleryTest, AGlossaryLinkOpensItsDefinitionAndLinksCanBeSwitchedOff) {
  auto* story = Find<Text>("RichText/Body/Story");
  auto links = story->LinkRects();
  // Stops the test when there are too few links, because the first two are read by index below.
  ASSERT_GE(links.size(), 4u);
  EXPECT_EQ(links[0].id, "u2");
  EventSystem::Current().Tap(links[1].rect.Center());  // "missiles"
  runtime.Step();
  auto* popup = Find<Brindle::GlossaryPopup>("Dialogs/GlossaryPopup");
  ASSERT_TRUE(popup->IsOpen());
  // The link stands on the plural in the story, but the popup shows the term in its dictionary
  // form.
  EXPECT_EQ(Find<Text>("Dialogs/GlossaryPopup/Card/Body/Term")->PlainText(), English() ? "missile" : "misil");
  EXPECT_NE(Find<Text>("Dialogs/GlossaryPopup/Card/Body/Definition")->PlainText().find(English() ? "rocket" : "cohete"),
            std::string::npos);
  // Half a second lets the popup finish opening before the picture is taken.
  runtime.RunFor(0.5);
  Shot("glossary");
  EXPECT_TRUE(Click("Dialogs/GlossaryPopup/Card/Body/Close"));
  // Closing is animated, so the popup stays open for a while after the click.
  ASSERT_TRUE(runtime.RunUntil([&] { return !popup->IsOpen(); }, 2));

  Click("Controls/Body/GlossaryLinks");  // links off: plain text, taps do nothing
  // Both searches giving the same position means that the first colour tag in the story is the
  // grey one, so no link colour comes before it.
  EXPECT_EQ(story->GetText().find("<color="), story->GetText().find("<color=#5B6B7F>"));
  // Taps the rectangle measured while the links were on; the same spot that opened the popup must
  // now do nothing.
  EventSystem::Current().Tap(links[1].rect.Center());
  runtime.Step();
  EXPECT_FALSE(popup->IsOpen());
}

TEST_P(GalleryTest, ThePanelAnimatesAndTheTimelineReportsItsLabels) {
  auto* panel = Find<Tessary::UIAnimated>("Motion/Body/Stage/Screens/DetailsPanel");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->IsOpen());  // shown from the start
  Click("Motion/Body/PanelButtons/HidePanel");
  // Waits for the object to be switched off, which comes after the hiding animation and is a later
  // moment than the click.
  ASSERT_TRUE(runtime.RunUntil([&] { return !panel->GetObject()->ActiveSelf(); }, 2));
  Click("Motion/Body/PanelButtons/ShowPanel");
  // The panel counts as open from the click, while its animator reaches the Open state only when
  // the movement is over, hence the wait below.
  EXPECT_TRUE(panel->IsOpen());
  ASSERT_TRUE(runtime.RunUntil([&] { return panel->m_animator->IsInState(0, "Open"); }, 2));
  EXPECT_EQ(Find<Text>("Motion/Body/Stage/State")->PlainText(),
            English() ? "Screen shown: the details panel" : "Pantalla visible: el panel de detalles");

  Click("Motion/Body/TimelineRow/PlayTimeline");
  auto* label = Find<Text>("Motion/Body/TimelineRow/Labels/Text");
  // 1.4 seconds lands in the stretch of the timeline labelled Interviews. The two further seconds
  // below bring it to about 3.4, past the end, where the label says that it has stopped.
  runtime.RunFor(1.4);
  EXPECT_EQ(label->PlainText(), English() ? "Interviews" : "Entrevistas");
  Shot("motion");
  runtime.RunFor(2);
  EXPECT_EQ(label->PlainText(), English() ? "Timeline stopped" : "Línea detenida");

  // Hides the panel a second time, to show that playing the timeline has not left it stuck open.
  Click("Motion/Body/PanelButtons/HidePanel");
  ASSERT_TRUE(runtime.RunUntil([&] { return !panel->GetObject()->ActiveSelf(); }, 2));
}

TEST_P(GalleryTest, ASwipeOnTheStageHidesThePanelAndAHeldContactIsReported) {
  auto* panel = Find<Tessary::UIAnimated>("Motion/Body/Stage/Screens/DetailsPanel");
  ASSERT_TRUE(panel && panel->IsOpen());
  Rect stage = CanvasRectOf(*At("Motion/Body/Stage"));
  auto& events = EventSystem::Current();
  // A straight swipe downwards: from 10 units inside the top edge of the stage to 200 units below
  // its bottom, with x unchanged.
  Vec2 from{stage.Center().x, stage.y + 10}, to{stage.Center().x, stage.Bottom() + 200};
  events.PointerDown(from, PointerButton::Left, 1);
  // Six moves with a frame before each, so that the gesture takes time like a real finger.
  // Dividing by 6.0f keeps the fraction, and the last step, 6/6, lands exactly on the end point.
  for (int i = 1; i <= 6; ++i) {
    runtime.Step();
    events.PointerMove(from + (to - from) * (i / 6.0f), 1);
  }
  events.PointerUp(to, PointerButton::Left, 1);
  ASSERT_TRUE(runtime.RunUntil([&] { return !panel->GetObject()->ActiveSelf(); }, 2));

  Vec2 row = CanvasRectOf(*At("Controls/Body/Contacts/Viewport/Content/Contact2")).Center();
  // The hold uses pointer 2, so it can't be mixed up with the swipe of pointer 1.
  events.PointerDown(row, PointerButton::Left, 2);
  // Long enough for the press to count as a hold, which must be reported in place of an ordinary
  // click.
  runtime.RunFor(0.7);
  events.PointerUp(row, PointerButton::Left, 2);
  EXPECT_EQ(Status(), English() ? "Held: Dean Rusk" : "Mantenido: Dean Rusk");
}

TEST_P(GalleryTest, SoundButtonsPlayAndSlidersSetTheMixer) {
  auto* audio = Tessary::AudioManager::Instance();
  ASSERT_TRUE(audio);
  Click("Sound/Body/MusicButtons/PlayMusic");
  runtime.Step();
  EXPECT_TRUE(audio->m_MusicSource->IsPlaying());
  Click("Sound/Body/Effects/PlayEffect");
  EXPECT_TRUE(audio->m_SFXSource->IsPlaying());
  Click("Sound/Body/Effects/PlayVoice");
  runtime.RunFrames(3);  // the voice file loads on a later frame
  // The recording may be absent from the assets, so the test builds the path as the audio manager
  // names it and expects a different message when there is no file.
  bool haveVoiceFile = Files::IsFile(Files::ReadOnlyDataPath() / audio->VOPath / audio->VOFileName("Content/Presidents/Kennedy/ReturnDialogue"));
  // Checked first, because in Spanish no voice plays whether or not the English file is there.
  if (!English()) {
    EXPECT_EQ(Status(), "La locución solo existe en inglés.");
    EXPECT_FALSE(audio->m_VOSource->IsPlaying());
  } else if (haveVoiceFile) {
    EXPECT_EQ(Status(), "Voice line playing; the music ducks under it.");
    EXPECT_TRUE(audio->m_VOSource->IsPlaying());
  } else {
    EXPECT_EQ(Status(), "No recording of this line yet.");
  }
  // The music ducks under the voice, so the voice is stopped before the music's gain is measured
  // below.
  audio->StopVO();
  auto* music = Find<Slider>("Sound/Body/MusicVolume");
  music->SetValue(-12);
  float db = 0;
  // The parameter's name is taken from the mixer's own group, so renaming it does not break the
  // test.
  std::string parameter = AudioMixer::Main().FindGroup("Music")->volumeParameter;
  ASSERT_TRUE(AudioMixer::Main().GetFloat(parameter, db));
  EXPECT_FLOAT_EQ(db, -12);
  // The value is written with the true minus sign U+2212, not with a hyphen.
  EXPECT_EQ(Find<Text>("Sound/Body/MusicLabel/Value")->PlainText(), "\u221212 dB");
  // The gain heard is the group's volume times the source's own: -12 dB is a factor of about 0.25,
  // so a source at full volume would play at about a quarter.
  EXPECT_NEAR(audio->m_MusicSource->EffectiveGain(), AudioMixer::DbToLinear(-12) * audio->m_MusicSource->volume, 1e-3);
  Shot("sound");

  Click("Sound/Body/MusicButtons/StopMusic");
  // The music fades out and does not stop at once, so the gain is waited for; the step after it
  // lets the label catch up.
  ASSERT_TRUE(runtime.RunUntil([&] { return audio->m_MusicSource->EffectiveGain() <= 0.001f; }, 3));
  runtime.Step();
  EXPECT_NE(Find<Text>("Sound/Body/NowPlayingWell/NowPlaying")->PlainText().find(English() ? "Music: silent" : "Música: en silencio"),
            std::string::npos);
}

TEST_P(GalleryTest, TheExitButtonAsksForConfirmation) {
  Click("Actions/Exit");
  auto* dialog = Find<Vantor::UniversalConfirmation>("Dialogs/Confirm");
  EXPECT_TRUE(dialog->GetObject()->ActiveSelf());
  EXPECT_NE(Find<Text>("Dialogs/Confirm/Card/Body/Question")->PlainText().find(English() ? "title screen" : "inicio"),
            std::string::npos);
  runtime.RunFor(0.4);
  Shot("confirm");
  EXPECT_TRUE(Click("Dialogs/Confirm/Card/Body/Answers/Stay"));
  // The answer shows in the status line at once, while the dialog itself is still closing and is
  // waited for below.
  EXPECT_EQ(Status(), English() ? "You chose to stay." : "Has elegido quedarte.");
  ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->GetObject()->ActiveSelf(); }, 2));
}

// Rectangles that share more than a hairline.
bool Overlap(const Rect& a, const Rect& b) {
  // Neighbours that only touch, or share a strip half a unit thin from rounding, don't count: the
  // common part has to be thicker than 0.5 in both directions.
  Rect i = a.Intersect(b);
  return !i.IsEmpty() && i.width > 0.5f && i.height > 0.5f;
}

// Everything a layout places stays inside its parent and clear of its siblings, and every visible
// text has the room it needs (or ends in an ellipsis); failures name the objects.
void ExpectTidy(Object& object, std::vector<std::string>& problems) {
  // An inactive object ends the walk here, so nothing below it is checked either.
  if (!object.ActiveInHierarchy()) return;
  // Empty or fully transparent text is passed over, since nobody would see it run out of its box.
  if (auto* text = object.GetComponent<Text>(); text && !text->GetText().empty() && PaintStateOf(object).opacity > 0) {
    Rect r = CanvasRectOf(object);
    const TextLayout& laidOut = text->Layout();
    // The text is measured in pixels but its box in canvas units, so the size is divided by the
    // display scale: at a scale of 0.5, 100 pixels need 200 units.
    Vec2 need = laidOut.size * (1 / Display::Scale());
    // Only the width is forgiven for shortened text; its height still has to fit.
    if (laidOut.truncated) need.x = std::min(need.x, r.width);  // an ellipsis marks the cut
    if (need.x > r.width + 1 || need.y > r.height + 2)
      problems.push_back(object.Path() + " needs " + std::to_string(need.x) + "x" + std::to_string(need.y) + " in " +
                         std::to_string(r.width) + "x" + std::to_string(r.height));
  }
  // Children are compared only where a stack or grid places them, or at the root. Elsewhere they
  // are placed freely and may lie over each other on purpose.
  if (object.GetComponent<StackLayout>() || object.GetComponent<GridLayout>() || !object.Parent()) {
    Rect outer = CanvasRectOf(object);
    // Leaves out what is meant to cover its siblings or takes no place in the layout: modal
    // dialogs, backdrops and the named holders.
    std::vector<Object*> placed;
    for (Object* child : object.Children())
      if (child->ActiveSelf() && !child->GetComponent<ModalScope>() && child->Name() != "Background" &&
          child->Name() != "Band" && child->Name() != "Managers" && child->Name() != "Dialogs")
        placed.push_back(child);
    for (size_t i = 0; i < placed.size(); ++i) {
      Rect a = CanvasRectOf(*placed[i]);
      if (a.x < outer.x - 0.5f || a.y < outer.y - 0.5f || a.Right() > outer.Right() + 0.5f || a.Bottom() > outer.Bottom() + 0.5f)
        problems.push_back(placed[i]->Path() + " leaves its parent");
      // Starts after i, so that each pair is compared once and nothing is compared with itself.
      for (size_t j = i + 1; j < placed.size(); ++j)
        if (Overlap(a, CanvasRectOf(*placed[j]))) problems.push_back(placed[i]->Path() + " overlaps " + placed[j]->Name());
    }
  }
  // Goes into every child, also those left out of the comparison above, so the texts inside them
  // are still measured.
  for (Object* child : object.Children()) ExpectTidy(*child, problems);
}

TEST_P(GalleryTest, TurningTheWindowLaysTheGalleryOutAgainWithNothingOverlapping) {
  auto [language, w, h] = GetParam();
  Object* root = scene->Find("Gallery");
  ASSERT_TRUE(root);
  runtime.RunFor(0.5);
  // Turns the window and then turns it back: a 1920x1080 run is laid out at 1080x1920 first and at
  // 1920x1080 again after that, which also catches leftovers from the turned layout.
  for (auto [width, height] : {std::pair{h, w}, std::pair{w, h}}) {
    Display::SetWindowSize(width, height);
    runtime.RunFrames(2);
    // The problems are gathered over the whole tree and printed together, so one run names every
    // object at fault.
    std::vector<std::string> problems;
    ExpectTidy(*root, problems);
    EXPECT_TRUE(problems.empty()) << width << "x" << height << ":\n" << testing::PrintToString(problems);
    Vec2 canvas = Display::CanvasSize();
    for (const char* card : {"Controls", "RichText", "Motion", "Sound"}) {
      Rect r = CanvasRectOf(*At(card));
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.Right() <= canvas.x && r.Bottom() <= canvas.y) << card;
    }
    // Reading order follows the screen: in portrait the text card comes first.
    bool portrait = height > width;
    // Both paths swap with the orientation, so one comparison covers the two cases: RichText
    // before Controls in portrait, Controls before RichText in landscape.
    EXPECT_LT(At(portrait ? "RichText" : "Controls")->SiblingIndex(), At(portrait ? "Controls" : "RichText")->SiblingIndex());
    // The name holds the turned size as well as the run's own tag, as in
    // gallery_turned_1080x1920_en_1920x1080.png, so the two turns of a run stay apart.
    Shot(std::string("turned_") + std::to_string(width) + "x" + std::to_string(height));
  }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, GalleryTest,
                         testing::Values(std::make_tuple("en", 1920, 1080), std::make_tuple("es", 1920, 1080),
                                         std::make_tuple("en", 1080, 1920), std::make_tuple("es", 1080, 1920)),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // hence the form en_1920x1080. The first part has to become a
                           // std::string, as two C strings can't be joined with +.
                           return std::string(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param)) +
                                  "x" + std::to_string(std::get<2>(info.param));
                         });

}  // namespace
