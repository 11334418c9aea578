#include "game/scenes/game_scenes.h"

#include <memory>

#include "content/content_loader.h"
#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/scene.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/theme.h"
#include "engine/ui/widgets.h"
#include "game/analytics_event_bridge.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/interview_view_manager.h"
#include "game/contracts/introduction_view_manager.h"
#include "game/contracts/presidential_room_view_manager.h"
#include "game/contracts/results_view_manager.h"
#include "game/contracts/screen_registry.h"
#include "game/contracts/suggestion_view_manager.h"
#include "game/ingame_menu/ingame_menu_builder.h"
#include "game/director/banner_view_manager.h"
#include "game/director/game_director.h"
#include "game/flow/autosave_notification.h"
#include "game/flow/transition_fader_manager.h"
#include "game/scenes/shipped_screens.h"
#include "game/flow/playable_save.h"
#include "game/startup/startup.h"
#include "game/startup/vantor_game_initializer.h"
#include "game/vantor_game_manager.h"
#include "services/services.h"
#include "text_audio/audio_manager.h"
#include "text_audio/glossary/glossary.h"
#include "text_audio/glossary/glossary_manager.h"
#include "text_audio/language_manager.h"
#include "text_audio/localized_text.h"
#include "ui/glossary_popup.h"
#include "ui/screens/frontend_screens.h"
#include "ui/ui_directory.h"
#include "ui/universal_confirmation.h"

namespace Vantor {

namespace {

using Engine::Object;
namespace T = Engine::Theme;

// What the game manager's object keeps for the whole run: the authored content and the bridge that
// hands gameplay events to the analytics manager.
class GameContentHolder : public Engine::Component {
 public:
  // VantorGameManager and ScoreManager are given raw pointers into this content, so it has to stay
  // in place for as long as they use it.
  std::unique_ptr<GameContent> content;
  // Null until Startup reports that the services are ready, and left null if there is no analytics
  // manager.
  std::unique_ptr<AnalyticsEventBridge> analyticsBridge;
};

// Portrait means strictly taller than wide: 1080 x 1920 is portrait, while a square canvas counts
// as landscape.
ScreenContext ContextFor(Engine::Scene& scene, Object* canvas) {
  Engine::Vec2 size = Engine::Display::CanvasSize();
  return ScreenContext{&scene, canvas, size.y > size.x};
}

Object* MakeCanvas(Engine::Scene& scene, const std::string& name, int sortOrder) {
  Object* root = scene.CreateRoot(name);
  // A higher order lies in front. The scenes here use 0 for the game, 10 for the front end, 20 for
  // the interview, 100 for the core overlay and 1000 for the input blocker.
  root->AddComponent<Engine::Canvas>()->sortOrder = sortOrder;
  return root;
}

// Builds a registered part; a part the game needs and nobody registered is logged.
void BuildPart(const char* sceneName, const char* partName, const ScreenContext& context) {
  if (!ScreenRegistry::Instance().BuildScenePart(sceneName, partName, context))
    Engine::Log::Error(std::string("No screen is registered as the part ") + partName + " of the scene " + sceneName + ".");
}

// The parts registered for a scene beyond the ones the builder knows, in registration order.
void BuildOtherParts(const char* sceneName, std::initializer_list<const char*> known, const ScreenContext& context) {
  for (const std::string& name : ScreenRegistry::Instance().ScenePartNamesOf(sceneName)) {
    bool isKnown = false;
    // Compares the text and not the pointers, because `name` is a std::string. Known parts are
    // skipped since the caller builds them itself.
    for (const char* k : known) isKnown = isKnown || name == k;
    if (!isKnown) ScreenRegistry::Instance().BuildScenePart(sceneName, name, context);
  }
}

Brindle::LanguagePtr LoadLanguage(const std::string& code) {
  auto language = Brindle::LocalizationLanguage::Load("strings/" + code + ".json");
  // Falls back to an empty language with the right code, so the result is never null and the
  // language list keeps its entry when a strings file cannot be loaded.
  return language ? language : std::make_shared<Brindle::LocalizationLanguage>(Brindle::LanguageCode(code));
}

// ---- Boot ----
void BuildBoot(Engine::Scene& scene, const GameSceneOptions& options) {
  // The title's art stands behind the login prompt until the front end opens.
  Engine::Vec2 canvasSize = Engine::Display::CanvasSize();
  Tessary::BuildTitleBackdrop(MakeCanvas(scene, "BootCanvas", 0), canvasSize.y > canvasSize.x);
  Object* boot = scene.CreateRoot("Boot");
  auto* initializer = boot->AddComponent<VantorGameInitializer>();
  initializer->useSystemCredentialStore = options.useSystemCredentialStore;
  initializer->credentialStore = options.credentialStore;
  if (options.config) initializer->SetConfigFile(*options.config);
  auto* startup = boot->AddComponent<Startup>();
  startup->coreScene = SceneNames::Core;
  startup->gameScenes = {SceneNames::Frontend};
  startup->onServicesReady = [] {
    if (Tessary::Services::SaveManager) Tessary::Services::SaveManager->SetPlayableCheck(PlayableSaveProblem);
    VantorGameManager* manager = VantorGameManager::VantorInstance();
    if (!manager || !Tessary::Services::AnalyticsManager) return;
    if (auto* holder = manager->GetComponent<GameContentHolder>())
      holder->analyticsBridge = std::make_unique<AnalyticsEventBridge>(*Tessary::Services::AnalyticsManager);
  };
}

// ---- Core ----
void BuildGlossaryPopup(Object* canvas);

void BuildCore(Engine::Scene& scene, const GameSceneOptions& options) {
  Object* managers = scene.CreateRoot("Managers");
  Object::Create("UIDirectory", managers)->AddComponent<Tessary::UIDirectory>();
  if (!Brindle::LanguageManager::Instance()) {
    auto en = LoadLanguage("en");
    auto es = LoadLanguage("es");
    Object::Create("LanguageManager", managers)
        ->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{en, es}, options.language == "es" ? es : en);
  }
  if (!Brindle::GlossaryManager::Instance()) {
    auto* glossary = Object::Create("GlossaryManager", managers)->AddComponent<Brindle::GlossaryManager>();
    for (const char* code : {"en", "es"})
      if (auto loaded = Brindle::Glossary::Load(std::string("glossary/") + code + ".json"))
        glossary->availableGlossaries.push_back(loaded);
    glossary->SelectFor(Brindle::LanguageManager::Instance()->Current());
  }
  if (!Tessary::AudioManager::Instance()) {
    auto* audio = Object::Create("AudioManager", managers)->AddComponent<Tessary::AudioManager>();
    audio->LoadTables("audio/sounds.json");
  }

  Object* gameManagerObject = Object::Create("GameManager", managers);
  auto* holder = gameManagerObject->AddComponent<GameContentHolder>();
  ContentProblems problems;
  holder->content = LoadGameContent(Engine::Files::ReadOnlyDataPath(), problems);
  for (const auto& problem : problems) Engine::Log::Error(problem.ToString());
  auto* score = gameManagerObject->AddComponent<ScoreManager>();
  auto* manager = gameManagerObject->AddComponent<VantorGameManager>();
  if (holder->content) {
    manager->SetContentDatabase(&holder->content->catalogue.catalogue);
    manager->SetInterviewData(&holder->content->database, &holder->content->settings);
    manager->presidents = holder->content->catalogue.presidents;
    score->scoreData = &holder->content->catalogue.score;
  }
  manager->scoreManager = score;
  manager->SetSaveStateSource([]() -> Tessary::BaseSaveState* {
    return Tessary::Services::SaveManager ? &Tessary::Services::SaveManager->SaveState() : nullptr;
  });

  Object* overlay = MakeCanvas(scene, "CoreCanvas", 100);
  ScreenContext context = ContextFor(scene, overlay);
  BuildPart(SceneNames::Core, ScenePartNames::Loader, context);
  BuildPart(SceneNames::Core, ScenePartNames::Dialogs, context);
  BuildPart(SceneNames::Core, ScenePartNames::Settings, context);
  BuildOtherParts(SceneNames::Core, {ScenePartNames::Loader, ScenePartNames::Dialogs, ScenePartNames::Settings}, context);
  BuildGlossaryPopup(overlay);

  // The "saving" mark, a small tab in the top right corner that every screen keeps free, shown
  // while a save runs.
  Object* autosave = Object::Create("Autosave", overlay);
  autosave->Transform().Place({1, 0}, {220, 52}, {-12, 12});
  autosave->Transform().pivot = {1, 0};
  Engine::Image* mark = Engine::Widgets::Panel(autosave, "Mark", Engine::Color::Hex(0x23395B, 0.9f), 12);
  mark->raycastTarget = false;
  Engine::Text* saving = Engine::Widgets::Label(mark->GetObject(), "Text", "", T::kSmallSize, Engine::Color::Hex(0xFBF8F2),
                                                Engine::TextAlign::Center, Engine::VerticalAlign::Middle);
  saving->GetObject()->Transform().Stretch();
  saving->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey("UI/Flow/Saving"));
  mark->GetObject()->SetActive(false);
  auto* notification = autosave->AddComponent<AutosaveNotification>();
  notification->timeline = autosave->AddComponent<Engine::Timeline>(std::filesystem::path("timelines/autosave.json"));
  notification->content = mark->GetObject();

  // The input blocker sits above everything and swallows the pointer while it is shown.
  Object* blockerRoot = MakeCanvas(scene, "InputBlocker", 1000);
  Engine::Image* blocker = Engine::Widgets::Panel(blockerRoot, "Blocker", Engine::Color{0, 0, 0, 0});
  blocker->raycastTarget = true;
  blocker->GetObject()->SetActive(false);
  auto* fader = blockerRoot->AddComponent<TransitionFaderManager>();
  fader->inputBlocker = blocker->GetObject();
  manager->transitionFaderManager = fader;
}

// ---- Frontend ----
void BuildFrontend(Engine::Scene& scene) {
  Object* canvas = MakeCanvas(scene, "Frontend", 10);
  // Made before the parts so that it lies behind them.
  Engine::Widgets::Panel(canvas, "Background", Engine::Color::Hex(0x23395B));
  ScreenContext context = ContextFor(scene, canvas);
  BuildPart(SceneNames::Frontend, ScenePartNames::FrontEnd, context);
  BuildOtherParts(SceneNames::Frontend, {ScenePartNames::FrontEnd}, context);
}

// The banner across the top of the game screens.
BannerViewManager* BuildBanner(Object* canvas, bool portrait) {
  Object* root = Object::Create("Banner", canvas);
  root->Transform().TopBand(0, portrait ? 160 : 128);
  Engine::Image* panel = Engine::Widgets::Panel(root, "Panel", Engine::Color::Hex(0x23395B));
  Engine::Text* text = Engine::Widgets::Label(panel->GetObject(), "Text", "", T::kHeadingSize + 4, Engine::Color::Hex(0xFBF8F2),
                                              Engine::TextAlign::Center, Engine::VerticalAlign::Middle);
  text->bold = true;
  text->GetObject()->Transform().Stretch(240, 0, 240, 0);  // clear of the back arrow and the saving mark
  auto* key = text->GetObject()->AddComponent<Brindle::LocalizedText>();
  Engine::Button* back = Engine::Widgets::MakeButton(panel->GetObject(), "Back", "", Engine::Widgets::ButtonStyle::Secondary);
  // A small paper button inside the margin.
  back->GetObject()->Transform().Place({0, 0.5f}, {88, 88}, {portrait ? 48.f : 64.f, 0});
  back->GetObject()->Transform().pivot = {0, 0.5f};
  if (auto* face = back->GetObject()->GetComponent<Engine::Image>()) {
    face->color = Engine::Color::Hex(0xFBF8F2);
    face->cornerRadius = 10;
    face->outlineColor = Engine::Color::Hex(0x1B2A41);
    face->outlineWidth = 2;
  }
  back->focusRingColor = Engine::Color::Hex(0xB08D57);
  if (Engine::Text* label = Engine::Widgets::LabelOf(back->GetObject())) {
    label->SetText("\xE2\x86\x90");  // a left arrow
    label->color = Engine::Color::Hex(0x1B2A41);
  }
  back->GetObject()->SetActive(false);
  back->GetObject()->AddComponent<Engine::Accessible>()->labelKey = "UI/Banner/Back";  // read as a word, not an arrow
  auto* banner = root->AddComponent<BannerViewManager>();
  auto* animator = root->AddComponent<Engine::Animator>();
  animator->SetController(std::filesystem::path("animators/banner.json"));
  banner->animatorBanner = animator;
  banner->textKey = key;
  banner->backButton = back;
  return banner;
}

// The pop-up that answers a tapped glossary link: the term, its definition and a close button.
void BuildGlossaryPopup(Object* canvas) {
  Object* root = Object::Create("GlossaryPopup", canvas);
  root->Transform().Stretch();
  Engine::Widgets::Panel(root, "Shade", Engine::Color{0.05f, 0.08f, 0.14f, 0.55f});  // takes the clicks beneath
  Engine::Image* card = Engine::Widgets::Card(root, "Card");
  card->GetObject()->Transform().Place({0.5f, 0.5f}, {900, 520});
  Engine::Text* term = Engine::Widgets::Label(card->GetObject(), "Term", "", 44, Engine::Color::Hex(0x23395B));
  term->bold = true;
  term->family = "Serif";
  term->GetObject()->Transform().TopBand(40, 64, 48, 48);
  Engine::Text* definition = Engine::Widgets::Label(card->GetObject(), "Definition", "", T::kBodySize, T::kText);
  definition->lineSpacing = 1.25f;
  // The lower inset of 150 leaves room for the close button, which is 88 high and sits 40 above
  // the card's edge, so it takes up 128.
  definition->GetObject()->Transform().Stretch(48, 124, 48, 150);
  Engine::Button* close = Engine::Widgets::MakeButton(card->GetObject(), "Close", "");
  close->GetObject()->Transform().Place({0.5f, 1}, {300, 88}, {0, -40});
  close->GetObject()->Transform().pivot = {0.5f, 1};
  Engine::Widgets::LabelOf(close->GetObject())->GetObject()->AddComponent<Brindle::LocalizedText>(
      Brindle::LocalizationKey("UI/Flow/Glossary/Close"));
  // Marks the button for autoplay as the one that closes a dialog.
  close->GetObject()->AddComponent<AutoplayHint>(AutoplayStage::Dialog, AutoplayAction::Close);
  // Hidden before the popup component is added, so the component gets its fields while the object
  // is inactive.
  root->SetActive(false);
  auto* popup = root->AddComponent<Brindle::GlossaryPopup>();
  popup->termField = term;
  popup->definitionField = definition;
  popup->closeButton = close;
  root->AddComponent<Engine::ModalScope>()->CloseWith(close);
}

// ---- Game ----
void BuildGame(Engine::Scene& scene) {
  Object* canvas = MakeCanvas(scene, "Game", 0);
  Engine::Widgets::Panel(canvas, "Background", Engine::Color::Hex(0xF3EBDD));
  ScreenContext context = ContextFor(scene, canvas);
  Object* views = Object::Create("Views", canvas);
  views->Transform().Stretch();
  ScreenContext viewContext = context;
  viewContext.canvas = views;

  auto build = [&](GameView view) -> ViewManager* {
    ViewManager* made = ScreenRegistry::Instance().BuildView(view, viewContext);
    if (!made) Engine::Log::Error(std::string("No screen is registered as the ") + GameViewName(view) + " view.");
    return made;
  };
  // Made first so that the views' Awake finds the director.
  Object* directorObject = scene.CreateRoot("GameDirector");
  directorObject->SetActive(false);
  auto* director = directorObject->AddComponent<GameDirector>();
  director->introductionViewManager = dynamic_cast<IntroductionViewManager*>(build(GameView::Introduction));
  director->presidentialRoomViewManager = dynamic_cast<PresidentialRoomViewManager*>(build(GameView::PresidentialRoom));
  director->interviewViewManager = dynamic_cast<InterviewViewManager*>(build(GameView::Interview));
  director->suggestionViewManager = dynamic_cast<SuggestionViewManager*>(build(GameView::Suggestion));
  director->resultsViewManager = dynamic_cast<ResultsViewManager*>(build(GameView::Results));
  for (GameView view : {GameView::Introduction, GameView::PresidentialRoom, GameView::Interview, GameView::Suggestion,
                        GameView::Results})
    if (ScreenRegistry::Instance().HasView(view) &&
        ((view == GameView::Introduction && !director->introductionViewManager) ||
         (view == GameView::PresidentialRoom && !director->presidentialRoomViewManager) ||
         (view == GameView::Interview && !director->interviewViewManager) ||
         (view == GameView::Suggestion && !director->suggestionViewManager) ||
         (view == GameView::Results && !director->resultsViewManager)))
      Engine::Log::Error(std::string("The registered ") + GameViewName(view) + " view is not of its interface.");
  director->bannerViewManager = BuildBanner(canvas, context.portrait);

  BuildPart(SceneNames::Game, ScenePartNames::Certificate, context);
  BuildOtherParts(SceneNames::Game, {ScenePartNames::Certificate}, context);

  // The menu of every game screen (back to the title after a confirmation), above the interview
  // and the certificate.
  ScreenContext menuContext = context;
  menuContext.canvas = MakeCanvas(scene, "InGameMenu", 50);
  BuildInGameMenu(menuContext);
  directorObject->SetActive(true);
}

// ---- TEST_Interview ----
void BuildInterview(Engine::Scene& scene) {
  // Follows the same pattern as the front end: background first, then the required screen, then
  // further registered parts.
  Object* canvas = MakeCanvas(scene, "Interview", 20);
  Engine::Widgets::Panel(canvas, "Background", Engine::Color::Hex(0xE8D3A2));
  ScreenContext context = ContextFor(scene, canvas);
  BuildPart(SceneNames::Interview, ScenePartNames::InterviewScreen, context);
  BuildOtherParts(SceneNames::Interview, {ScenePartNames::InterviewScreen}, context);
}

}  // namespace

void RegisterGameScenes(Engine::SceneManager& scenes, const GameSceneOptions& options) {
  static bool shippedRegistered = false;
  // std::exchange returns the old value, so the first call registers the shipped screens and later
  // calls skip it. The flag is shared by the whole process, as is the registry. The scenes below
  // are registered on each call, since another scene manager may be passed.
  if (!std::exchange(shippedRegistered, true)) RegisterShippedScreens(ScreenRegistry::Instance());
  // The options are captured by copy because the builder runs when the scene is loaded, when the
  // caller's object may no longer exist.
  scenes.Register(SceneNames::Boot, [options](Engine::Scene& scene) { BuildBoot(scene, options); });
  scenes.Register(SceneNames::Core, [options](Engine::Scene& scene) { BuildCore(scene, options); });
  scenes.Register(SceneNames::Frontend, [](Engine::Scene& scene) { BuildFrontend(scene); });
  scenes.Register(SceneNames::Game, [](Engine::Scene& scene) { BuildGame(scene); });
  scenes.Register(SceneNames::Interview, [](Engine::Scene& scene) { BuildInterview(scene); });
}

}  // namespace Vantor
