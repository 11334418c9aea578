// The interview stage played headless as a person would: the shipped content and string tables,
// real fonts, a game manager and director, the game scene's interview view and the interview scene,
// driven through the event system by object path. Screenshots are kept in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "content/runtime_challenge.h"
#include "engine/audio/audio_mixer.h"
#include "engine/files.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/render/layout.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "game/contracts/screen_registry.h"
#include "game/director/game_director.h"
#include "game/game_fixture.h"
#include "game/interview/interview_harness.h"
#include "game/interview/vantor_interview_controller.h"
#include "game/interview_stage/aha_award_manager.h"
#include "game/interview_stage/contact_list_builder.h"
#include "game/interview_stage/interview_buttons.h"
#include "game/interview_stage/interview_screen.h"
#include "game/interview_stage/interview_screen_builder.h"
#include "game/interview_stage/interview_stage_screens.h"
#include "game/interview_stage/interview_view.h"
#include "game/vantor_game_manager.h"
#include "interview/halden/session.h"
#include "source_dir.h"
#include "temp_data_folder.h"
#include "text_audio/audio_manager.h"
#include "text_audio/glossary/glossary_manager.h"
#include "text_audio/language_manager.h"
#include "text_audio/language_referencer.h"
#include "ui/ui_directory.h"

namespace VantorTest {

// The assets folder of the source tree, so the tests run on the real content rather than on a
// copy.
inline std::filesystem::path ShippedAssets() { return TestSupport::SourceDir() / "assets"; }

// The environment variable wins when it is set and not empty; otherwise the folder defined by the
// build is used. The folder is created here, so Shot can write to it at once.
inline std::filesystem::path StageShotsFolder() {
  const char* chosen = std::getenv("VANTOR_SCREENSHOTS");
  std::filesystem::path dir = chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(VANTOR_STAGE_SHOTS);
  std::filesystem::create_directories(dir);
  return dir;
}

// Records the sound effects the stage plays, by id.
class SoundRecorder : public Vantor::ISoundEffects {
 public:
  void PlaySFXById(const std::string& id) override { played.push_back(id); }
  // Matches only at the start of an id and keeps the order of play: "chime" finds "chime02" but
  // not "door_chime".
  std::vector<std::string> Named(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& id : played)
      if (id.rfind(prefix, 0) == 0) out.push_back(id);
    return out;
  }
  std::vector<std::string> played;
};

// Builds the whole stage around one runtime and offers the moves of a player on it. The usual
// order is Start, OpenContactList, StartInterview, then Choose for each slot, and Stop at the end.
// Objects are looked up by path at every call instead of being stored, because the interview scene
// comes and goes during a test.
class StageFixture {
 public:
  // Starts the run in a language at a window size; the challenge is chosen, the list not yet open.
  void Start(const std::string& language, int width, int height, const std::string& challengeId = "cuban_missile_crisis") {
    // Set first, because the string, glossary and sound files below are opened by paths relative
    // to this folder.
    Engine::Files::SetReadOnlyDataPath(ShippedAssets());
    Engine::AudioMixer::Main().Clear();
    Engine::Sdl::PlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    // The platform is attached before any object is created, so the canvases built later already
    // see the requested size.
    platform = std::make_unique<Engine::Sdl::Platform>(runtime, options);

    Vantor::ContentProblems problems;
    content = Vantor::LoadGameContent(ShippedAssets(), problems);
    // The first content problem is printed as the reason when nothing could be loaded.
    ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front().ToString());

    Engine::Object* managers = Engine::Object::Create("Managers");
    auto en = Brindle::LocalizationLanguage::Load("strings/en.json");
    auto es = Brindle::LocalizationLanguage::Load("strings/es.json");
    ASSERT_TRUE(en && es);
    // Any language other than "es" falls back to English. The manager must exist before the
    // glossary is selected, which goes through its Instance.
    Engine::Object::Create("LanguageManager", managers)
        ->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{en, es}, language == "es" ? es : en);
    Engine::Object::Create("LanguageReferencer", managers)->AddComponent<Tessary::LanguageReferencer>(en, es);
    auto* glossary = Engine::Object::Create("GlossaryManager", managers)->AddComponent<Brindle::GlossaryManager>();
    // A glossary that cannot be loaded is left out without a failure, unlike the string tables
    // above, which are required.
    for (const char* code : {"en", "es"})
      if (auto loaded = Brindle::Glossary::Load(std::string("glossary/") + code + ".json")) glossary->availableGlossaries.push_back(loaded);
    // Chooses among the glossaries already added, so it has to follow the loop.
    glossary->SelectFor(Brindle::LanguageManager::Instance()->Current());
    Engine::Object::Create("UIDirectory", managers)->AddComponent<Tessary::UIDirectory>();
    Engine::Object::Create("AudioManager", managers)->AddComponent<Tessary::AudioManager>()->LoadTables("audio/sounds.json");

    challenge = std::make_shared<Vantor::RuntimeChallenge>();
    challenge->Reset();
    manager = Engine::Object::Create("GameManager")->AddComponent<Vantor::VantorGameManager>();
    // The manager is handed addresses inside content, so content must not be replaced while the
    // manager is in use.
    manager->SetContentDatabase(&content->catalogue.catalogue);
    manager->SetInterviewData(&content->database, &content->settings);
    manager->presidents = content->catalogue.presidents;
    // Looks up the challenge member each time it is asked, so the manager works on the same object
    // that the tests read.
    manager->SetSaveStateSource([this] { return challenge.get(); });
    // Comes after the content, interview data and save state are in place, and before a president
    // and a challenge are selected.
    manager->InitializeGameManager();
    manager->SelectPresident(*content->catalogue.presidents[0]);
    const auto& challenges = *content->catalogue.presidents[0];
    // Index 0 is taken only when the first challenge has the wanted id. Every other id, even an
    // unknown one, selects index 1.
    manager->SelectChallenge(challenges.challenge1 && challenges.challenge1->Id == challengeId ? 0 : 1);

    // The game scene's interview view, and the interview scene the game manager loads.
    Vantor::RegisterCharacterViews(content->database);
    // Only registers the builder, which runs when the scene is loaded. That is why it reads the
    // canvas size again, and a canvas taller than wide gets the portrait layout.
    runtime.Scenes().Register("TEST_Interview", [](Engine::Scene& scene) {
      Engine::Object* canvas = scene.CreateRoot("InterviewCanvas");
      canvas->AddComponent<Engine::Canvas>();
      Engine::Vec2 size = Engine::Display::CanvasSize();
      Vantor::BuildInterviewScreen({&scene, canvas, size.y > size.x});
    });
    Engine::Scene& game = *runtime.Scenes().ActiveScene();
    Engine::Object* canvas = game.CreateRoot("GameCanvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::Vec2 size = Engine::Display::CanvasSize();
    view = Vantor::BuildInterviewView({&game, canvas, size.y > size.x});
    director = Engine::Object::Create("GameDirector")->AddComponent<Vantor::GameDirector>();
    // The director needs the view before OpenContactList sends it to the contact list.
    director->interviewViewManager = view;
    // Two frames let the new objects settle before a test touches them.
    runtime.RunFrames(2);
  }

  // The window size and the mixer are global and outlive this fixture, so they are reset for
  // whichever test comes next.
  void Stop() {
    Engine::Display::SetWindowSize(1920, 1080);
    Engine::AudioMixer::Main().Clear();
  }

  // ---- the contact list ----
  void OpenContactList() {
    director->GoToContactList(true);
    // Gives the list a second to come in, so its cards can be clicked and measured.
    runtime.RunFor(1.0);
  }
  // Cards count from 0 here and from 1 in the scene: Card(0) finds "Card1".
  Engine::Object* Card(int index) { return Engine::Scenes().ActiveScene()->Find("GameCanvas/InterviewView/List/Cards/Card" + std::to_string(index + 1)); }
  Engine::Object* Confirm() { return Engine::Scenes().ActiveScene()->Find("GameCanvas/InterviewView/List/Confirm"); }
  // A null object counts as a miss. A frame runs either way, so the effects of the click can be
  // checked straight after the call.
  bool Click(Engine::Object* o) {
    bool hit = o && Engine::EventSystem::Current().Click(o);
    runtime.Step();
    return hit;
  }
  // Chooses a contact and confirms; true once the interview screen offers its first line.
  bool StartInterview(int contact) {
    Click(Card(contact));
    Click(Confirm());
    bool ready = WaitForChoices();
    // Reports how far the start got. The screen may be missing at this point, so each use of it is
    // guarded.
    if (!ready) {
      auto* screen = Screen();
      ADD_FAILURE() << "no choices: scene " << (InterviewScene() ? "loaded" : "missing") << ", screen "
                    << (screen ? (screen->IsOpen() ? "open" : "closed") : "missing") << ", input "
                    << (screen && screen->OptionInputEnabled()) << ", stage " << Vantor::GameDirector::StageName(director->CurrentStage())
                    << ", started " << challenge->InterviewsStarted();
    }
    return ready;
  }

  // ---- the interview scene ----
  Engine::Scene* InterviewScene() { return runtime.Scenes().GetSceneByName("TEST_Interview"); }
  // Paths start below the stage's root object. The result is null while the interview scene is not
  // loaded, and the finders built on this one pass that null on.
  Engine::Object* At(const std::string& path) {
    Engine::Scene* scene = InterviewScene();
    return scene ? scene->Find("InterviewCanvas/InterviewStage/" + path) : nullptr;
  }
  Vantor::VantorInterviewUI* Screen() {
    Engine::Object* o = At("Interview");
    return o ? o->GetComponent<Vantor::VantorInterviewUI>() : nullptr;
  }
  Vantor::AhaAwardManager* Award() {
    Engine::Object* o = At("AwardPopup");
    return o ? o->GetComponent<Vantor::AhaAwardManager>() : nullptr;
  }
  Vantor::VantorInterviewController* Controller() {
    Engine::Object* o = At("InterviewController");
    return o ? o->GetComponent<Vantor::VantorInterviewController>() : nullptr;
  }
  // Slots count from 0 in the tests and from 1 in the scene, so slot 2 is "Option3".
  Engine::Object* Slot(int index) { return At("Interview/Options/Option" + std::to_string(index + 1)); }
  Engine::Object* ChoiceIn(int slot) { return Slot(slot) ? Slot(slot)->Find("MoveContainer/FadeContainer/Choice") : nullptr; }
  Engine::Object* AwardIn(int slot) { return Slot(slot) ? Slot(slot)->Find("MoveContainer/FadeContainer/Award") : nullptr; }
  // Also true before any interview has begun, so it does not prove on its own that one was played.
  bool Left() const { return !challenge->ActiveInterview(); }

  // Runs until the screen takes choices again (skipping each presentation with a key after its
  // first second, as a player may), or the interview has ended.
  bool WaitForChoices(double maxSeconds = 30) {
    return runtime.RunUntil(
        [this] {
          // The end counts only when the scene has gone as well, so a caller does not act while it
          // is still being closed.
          if (Left() && !InterviewScene()) return true;
          Vantor::VantorInterviewUI* screen = Screen();
          if (!screen || !screen->IsOpen()) return false;
          // Waits slightly more than a second because the screen refuses to skip earlier. The key
          // is sent again each frame until input returns.
          if (!screen->OptionInputEnabled() && screen->ActiveTimeline() && screen->ActiveTimeline()->Time() > 1.05)
            Engine::EventSystem::Current().KeyDown(Engine::Key::Space);
          Engine::Object* popup = At("AwardPopup/Popup");
          // Input alone is not enough: the options must have been shown and the award pop-up must
          // be closed. A pop-up that is not found counts as closed.
          return screen->OptionInputEnabled() && screen->OptionsShown() && !(popup && popup->ActiveSelf());
        },
        maxSeconds);
  }
  // The slots showing a line or an award, in order.
  int ShownSlots() {
    // Gives the position of the last slot in use rather than a count: with only the first and
    // third showing, the result is 3.
    int n = 0;
    for (int i = 0; i < 3; ++i)
      if ((ChoiceIn(i) && ChoiceIn(i)->ActiveInHierarchy()) || (AwardIn(i) && AwardIn(i)->ActiveInHierarchy())) n = i + 1;
    return n;
  }
  // What the slots show, as the harness records it: a line's key (with " -" when visited) or "award".
  std::vector<std::string> ShownLines() {
    std::vector<std::string> out;
    for (int i = 0; i < ShownSlots(); ++i) {
      if (AwardIn(i)->ActiveInHierarchy()) {
        out.push_back("award");
        continue;
      }
      auto* line = ChoiceIn(i)->GetComponent<Vantor::VantorInterviewActionButton>();
      // The key is compared instead of the translated words, so the result does not depend on the
      // language. A visited line with key "a" is recorded as "a -".
      out.push_back(line->localizedText->Key().ToString() + (line->IsAvailable() ? "" : " -"));
    }
    return out;
  }
  // Chooses slot i as a player: a line is clicked; an award is clicked, then the pop-up's proceed
  // button once it shows. False when the slot cannot be chosen.
  bool Choose(int slot) {
    // The award is tried first, because a slot that shows one has no line to click.
    if (AwardIn(slot) && AwardIn(slot)->ActiveInHierarchy()) {
      if (!Click(AwardIn(slot))) return Fail("the award cannot be clicked");
      Engine::Object* proceed = At("AwardPopup/Popup/Card/Proceed");
      // The button is found while still hidden, and the pop-up then has up to 10 seconds to reveal
      // it.
      if (!runtime.RunUntil([&] { return proceed->ActiveInHierarchy(); }, 10)) return Fail("no proceed button");
      runtime.RunFor(0.3);
      if (!Click(proceed)) return Fail("proceed cannot be clicked");
      // Fail returns false, so this expression is true on success and otherwise records the reason
      // as well.
      return WaitForChoices() || Fail("no choices after the award");
    }
    Engine::Object* choice = ChoiceIn(slot);
    if (!choice || !choice->ActiveInHierarchy())
      return Fail("no line in slot " + std::to_string(slot) + ": slot active " + std::to_string(Slot(slot)->ActiveSelf()) +
                  ", choice active " + std::to_string(choice && choice->ActiveSelf()));
    auto* button = choice->GetComponent<Engine::Button>();
    if (!button || !button->IsInteractable()) return Fail("the line is not usable");
    // Asks what a pointer at the centre of the line would touch. A part lying over the line fails
    // the choice here, with the path of that part in the message.
    Engine::Object* top = Engine::EventSystem::Current().Raycast(Engine::CanvasRectOf(*choice).Center());
    if (top != choice) return Fail("the click lands on " + (top ? top->Path() : std::string("nothing")));
    Click(choice);
    if (WaitForChoices()) return true;
    // From here on the choice has failed, and the state of the screen is gathered to show where
    // the wait got stuck.
    auto* screen = Screen();
    auto* t = screen->ActiveTimeline();
    return Fail("no choices after the line: input " + std::to_string(screen->OptionInputEnabled()) + " shown " +
                std::to_string(screen->OptionsShown()) + " popup " + std::to_string(At("AwardPopup/Popup")->ActiveSelf()) +
                " timeline " + (t ? t->GetObject()->Name() + " " + std::to_string(t->Time()) + " playing " + std::to_string(t->IsPlaying()) : "none"));
  }
  // Records a failure that does not stop the test and returns false, so callers can report and
  // leave in one statement.
  bool Fail(const std::string& why) {
    ADD_FAILURE() << why;
    return false;
  }

  // Returns a copy of the nodes of the session's first interview, or an empty list when there is
  // no session or no interview yet. Tests compare its length before and after a click, which the
  // copy makes possible.
  std::vector<Halden::NodeLookup> Transcript() {
    auto session = manager->Session();
    if (!session || session->Interviews.empty()) return {};
    return session->Interviews.front().Nodes;
  }

  void Shot(const std::string& name, const std::string& tag) {
    // One more frame is run so that the picture shows the latest state. The name is built from
    // both parts: "award" and "es_portrait" give interview_award_es_portrait.png.
    runtime.Step();
    ASSERT_TRUE(Engine::Display::SaveFramePng(StageShotsFolder() / ("interview_" + name + "_" + tag + ".png")));
  }

  // Members are destroyed in reverse order, so this folder is the last to go and remains while the
  // runtime shuts down.
  TestSupport::TempDataFolder data{"vantor-stage"};
  Engine::Runtime runtime;
  // Built on the runtime and declared after it, so it is destroyed first and never refers to a
  // runtime that has gone.
  std::unique_ptr<Engine::Sdl::Platform> platform;
  std::unique_ptr<Vantor::GameContent> content;
  EventRecorder events;
  std::shared_ptr<Vantor::RuntimeChallenge> challenge;
  // The three pointers from here on are null until Start and refer to components that belong to
  // their objects, so the fixture never deletes them.
  Vantor::VantorGameManager* manager = nullptr;
  Vantor::GameDirector* director = nullptr;
  Vantor::VantorInterviewViewManager* view = nullptr;
};

}  // namespace VantorTest
