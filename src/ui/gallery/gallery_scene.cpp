#include "ui/gallery/gallery_scene.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/anim/timeline_label.h"
#include "engine/audio/audio_mixer.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/theme.h"
#include "engine/ui/widgets.h"
#include "text_audio/audio_manager.h"
#include "text_audio/glossary/glossary_manager.h"
#include "ui/glossary_popup.h"
#include "text_audio/glossary/glossed_text.h"
#include "text_audio/language_manager.h"
#include "text_audio/localized_text.h"
#include "ui/gallery/gallery_motion.h"
#include "ui/gallery/gallery_sound.h"
#include "ui/gallery/gallery_texts.h"
#include "ui/open_universal_confirmation_ui_button.h"
#include "ui/ui_animated.h"
#include "ui/ui_directory.h"
#include "ui/ui_mgr.h"
#include "ui/universal_confirmation.h"

namespace Vantor {

namespace {

using namespace Engine;
namespace T = Engine::Theme;
using Gallery::Say;

// The animated panel of the motion card: a screen of the gallery's screen-state manager.
class DetailsPanel : public Tessary::UIAnimated {};

// Shows a status message: the current language's text of key, then extra.
void ShowStatus(const Weak<Text>& status, const std::string& key, const std::string& extra = {}) {
  auto* text = status.Get();
  if (!text) return;
  if (auto* localized = text->GetObject()->GetComponent<Brindle::LocalizedText>()) localized->SetEnabled(false);
  text->SetText(Gallery::Say(key) + extra);
}

// Builds the gallery's objects; every text is a localized text keyed "Gallery/…". Callbacks hold
// weak handles, never the builder, which is gone once the scene is built.
struct Builder {
  Object* root = nullptr;
  Weak<Text> status;
  bool portrait = false;

  // A label that shows the current language's text of key.
  Text* Say(Object* parent, const std::string& name, const std::string& key, float size, Color color,
            TextAlign align = TextAlign::Left, VerticalAlign valign = VerticalAlign::Top) {
    Text* text = Widgets::Label(parent, name, "", size, color, align, valign);
    text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    return text;
  }
  Button* MakeButton(Object* parent, const std::string& name, const std::string& key, Widgets::ButtonStyle style,
                     float width, float height = 64) {
    Button* button = Widgets::MakeButton(parent, name, "", style);
    button->GetObject()->Transform().sizeDelta = {width, height};
    if (Text* label = Widgets::LabelOf(button->GetObject())) {
      label->fontSize = T::kBodySize - 2;
      label->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    }
    return button;
  }
  std::function<void(const std::string&)> Reporter() {
    Weak<Text> out = status;
    return [out](const std::string& key) { ShowStatus(out, key); };
  }

  // A card at area (canvas units) with a heading; its children stack in the returned body.
  Object* Card(const std::string& name, Rect area, const std::string& headingKey) {
    Image* card = Widgets::Card(root, name);
    RectTransform& t = card->GetObject()->Transform();
    t.Place({0, 0}, area.Size(), area.Position());
    t.pivot = {0, 0};
    Object* body = Object::Create("Body", card->GetObject());
    body->Transform().Stretch();
    auto* stack = body->AddComponent<StackLayout>();
    stack->paddingLeft = stack->paddingRight = 32;
    stack->paddingTop = 24;
    stack->spacing = 12;
    Text* heading = Say(body, "Heading", headingKey, T::kHeadingSize - 6, T::kText, TextAlign::Left, VerticalAlign::Middle);
    heading->bold = true;
    heading->wrap = false;
    heading->GetObject()->Transform().sizeDelta.y = 44;
    return body;
  }
  static float Inner(const Rect& area) { return area.width - 64; }

  void Controls(Rect area) {
    Object* body = Card("Controls", area, "Gallery/Controls");
    float iw = Inner(area), half = (iw - 16) / 2;
    Object* row1 = Widgets::Strip(body, "Buttons", 64);
    Object* row2 = Widgets::Strip(body, "MoreButtons", 64);
    struct ButtonSpec {
      Object* row;
      const char* name;
      const char* key;
      Widgets::ButtonStyle style;
      bool enabled;
    };
    for (const ButtonSpec& s : {ButtonSpec{row1, "Primary", "Gallery/Primary", Widgets::ButtonStyle::Primary, true},
                          ButtonSpec{row1, "Secondary", "Gallery/Secondary", Widgets::ButtonStyle::Secondary, true},
                          ButtonSpec{row2, "Danger", "Gallery/Danger", Widgets::ButtonStyle::Danger, true},
                          ButtonSpec{row2, "Disabled", "Gallery/Disabled", Widgets::ButtonStyle::Secondary, false}}) {
      Button* button = MakeButton(s.row, s.name, s.key, s.style, half);
      button->interactable = s.enabled;
      std::string key = s.key;
      Weak<Text> out = status;
      button->onClick.Subscribe([out, key] { ShowStatus(out, "Gallery/Status/Pressed", "<b>" + Gallery::Say(key) + "</b>"); });
    }
    Toggle* subtitles = Widgets::MakeCheckbox(body, "Subtitles", "", true);
    Toggle* links = Widgets::MakeCheckbox(body, "GlossaryLinks", "", true);
    for (Toggle* t : {subtitles, links}) {
      t->GetObject()->Transform().sizeDelta.y = 48;
      Widgets::LabelOf(t->GetObject())->GetObject()->AddComponent<Brindle::LocalizedText>(
          Brindle::LocalizationKey(t == subtitles ? "Gallery/Subtitles" : "Gallery/GlossaryLinks"));
    }
    links->onValueChanged.Subscribe([](bool on) {
      if (auto* glossary = Brindle::GlossaryManager::Instance()) glossary->SetLinksEnabled(on);
    });
    Object* difficulty = Widgets::Strip(body, "Difficulty", 48, 24);
    auto* group = difficulty->AddComponent<ToggleGroup>();
    for (const char* key : {"Gallery/Easy", "Gallery/Hard"}) {
      Toggle* t = Widgets::MakeCheckbox(difficulty, key == std::string("Gallery/Easy") ? "Easy" : "Hard", "",
                                        key == std::string("Gallery/Easy"));
      t->GetObject()->Transform().sizeDelta.x = half;
      Widgets::LabelOf(t->GetObject())->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
      for (const char* part : {"Box", "Box/Check"})
        if (auto* image = t->GetObject()->Find(part)->GetComponent<Image>()) image->cornerRadius = 22;  // round: one of a group
      t->SetGroup(group);
    }
    Say(body, "SpeedLabel", "Gallery/Progress", T::kSmallSize, T::kTextMuted)->GetObject()->Transform().sizeDelta.y = 26;
    Slider* speed = Widgets::MakeSlider(body, "Speed", 0, 100, 60);
    speed->wholeNumbers = true;
    speed->GetObject()->Transform().sizeDelta.y = 44;
    Object* fields = Widgets::Strip(body, "Fields", 64);
    InputField* name = Widgets::MakeInputField(fields, "Name", "");
    InputField* password = Widgets::MakeInputField(fields, "Password", "", true);
    for (auto [field, key] : {std::pair{name, "Gallery/Name"}, std::pair{password, "Gallery/Password"}}) {
      field->GetObject()->Transform().sizeDelta = {half, 64};
      if (auto* hint = field->placeholder.Get()) hint->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    }
    Weak<Text> out = status;
    name->onSubmit.Subscribe([out](const std::string& text) { ShowStatus(out, "Gallery/Status/Typed", "<b>" + text + "</b>"); });

    float used = 24 + 44 + 64 * 2 + 48 * 3 + 26 + 44 + 64 + 12 * 9;
    ScrollRect* list = Widgets::MakeScrollView(body, "Contacts");
    list->GetObject()->Transform().sizeDelta.y = std::max(120.0f, area.height - used - 36);
    static const char* kPeople[][3] = {
        {"Robert McNamara", "Secretary of Defense", "Secretario de Defensa"},
        {"Dean Rusk", "Secretary of State", "Secretario de Estado"},
        {"Adlai Stevenson", "Ambassador to the UN", "Embajador ante la ONU"},
        {"Wernher von Braun", "Rocket engineer", "Ingeniero de cohetes"},
        {"Jerome Wiesner", "Science adviser", "Asesor científico"},
        {"Curtis LeMay", "Air Force general", "General de la Fuerza Aérea"},
        {"James Webb", "Head of NASA", "Director de la NASA"},
        {"Llewellyn Thompson", "Expert on the Soviet Union", "Experto en la Unión Soviética"},
    };
    Object* content = list->content.Get();
    int index = 0;
    for (auto& person : kPeople) {
      Button* row = Widgets::MakeButton(content, "Contact" + std::to_string(++index), "", Widgets::ButtonStyle::Secondary);
      row->GetObject()->Transform().sizeDelta.y = 68;
      row->GetObject()->GetComponent<Image>()->color = T::kSurface;
      Text* text = Widgets::LabelOf(row->GetObject());
      text->alignment = TextAlign::Left;
      text->bold = false;
      text->fontSize = T::kSmallSize - 2;
      text->lineSpacing = 1.1f;
      text->GetObject()->Transform().Stretch(18, 0, 18, 0);
      // A tiny table of its own: the name stays, the occupation follows the language.
      std::string key = "Gallery/Contact/" + std::to_string(index);
      if (auto* languages = Brindle::LanguageManager::Instance())
        for (const auto& language : languages->GetAvailableLanguages())
          if (language && !language->Contains(key))
            language->Set(key, std::string("<b>") + person[0] + "</b>\n<color=#5B6B7F>" +
                                   (language->GetLanguageCode() == Brindle::LanguageCode("es") ? person[2] : person[1]) +
                                   "</color>");
      text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
      std::string who = person[0];
      row->onClick.Subscribe([out, who] { ShowStatus(out, "Gallery/Status/Pressed", "<b>" + who + "</b>"); });
    }
  }

  void TextCard(Rect area) {
    Object* body = Card("RichText", area, "Gallery/Text");
    Text* story = Say(body, "Story", "Gallery/Story", T::kBodySize - 2, T::kText);
    story->raycastTarget = true;  // taps find the link under them
    story->lineSpacing = 1.25f;
    story->GetObject()->Transform().sizeDelta.y = area.height - 24 - 44 - 12 - 24;
    story->GetObject()->SetActive(false);  // the glossed text reads its style when it wakes
    auto* glossed = story->GetObject()->AddComponent<Brindle::GlossedText>();
    glossed->linkStyle = std::make_shared<Brindle::GlossedTextStyle>();
    glossed->linkStyle->SetColor(T::kPrimary);
    glossed->linkStyle->tmpMarkupOpenTags = "<b>";
    glossed->linkStyle->tmpMarkupCloseTags = "</b>";
    story->GetObject()->SetActive(true);
  }

  void Motion(Rect area) {
    Object* body = Card("Motion", area, "Gallery/Motion");
    float iw = Inner(area), half = (iw - 16) / 2;
    Object* buttons = Widgets::Strip(body, "PanelButtons", 64);
    Button* show = MakeButton(buttons, "ShowPanel", "Gallery/ShowPanel", Widgets::ButtonStyle::Primary, half);
    Button* hide = MakeButton(buttons, "HidePanel", "Gallery/HidePanel", Widgets::ButtonStyle::Secondary, half);

    // The stage holds the screen-state manager; its one screen is the animated panel.
    Image* stage = Widgets::Panel(body, "Stage", T::kSurfaceMuted, T::kControlRadius);
    stage->GetObject()->Transform().sizeDelta.y = 104;
    stage->GetObject()->AddComponent<RectMask>();  // the panel slides in from below its edge
    Text* state = Widgets::Label(stage->GetObject(), "State", "[ScreenState] ", T::kSmallSize - 5, T::kTextMuted,
                                 TextAlign::Right, VerticalAlign::Top);
    state->GetObject()->Transform().Stretch(16, 4, 16, 0);
    Object* screens = Object::Create("Screens", stage->GetObject());
    screens->Transform().Stretch();
    screens->SetActive(false);
    auto* mgr = screens->AddComponent<Tessary::UIMgr>();
    mgr->screenTemplates = {[](Object* parent) {
      Object* panel = Object::Create("DetailsPanel", parent);
      panel->Transform().Stretch();  // the manager puts its screens at the container's origin
      Object* frame = Object::Create("Frame", panel);
      frame->Transform().Stretch(10, 32, 10, 8);  // room for the state line above
      Image* sheet = Widgets::Panel(frame, "Sheet", T::kPrimary, T::kControlRadius);
      Text* text = Widgets::Label(sheet->GetObject(), "Text", "", T::kSmallSize, T::kPrimaryText, TextAlign::Center,
                                  VerticalAlign::Middle);
      text->GetObject()->Transform().Stretch(16, 0, 16, 0);
      text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey("Gallery/PanelText"));
      auto* screen = panel->AddComponent<DetailsPanel>();
      screen->m_animator = panel->AddComponent<Animator>(Gallery::PanelAnimator());
      return panel;
    }};
    screens->SetActive(true);
    Weak<Tessary::UIMgr> manager = mgr;
    show->onClick.Subscribe([manager] {
      if (manager) manager->OpenSubPanel("DetailsPanel");
    });
    hide->onClick.Subscribe([manager] {
      if (manager) manager->CloseSubPanel("DetailsPanel");
    });
    // The screens exist once the scene has loaded; the panel then opens, animated.
    Engine::Scenes().OnSceneLoaded.Once([manager](Scene*) {
      if (manager) manager->Open(Tessary::ScreenState{"DetailsPanel"});
    });
    Weak<Text> stateText = state;
    mgr->Messenger().Register<Tessary::ScreenState>(
        Tessary::UIMgr::OnStateOpened, {"ShowState", 1, [stateText](const Tessary::ScreenState& s) {
                                          if (stateText) stateText->SetText(s.ToString());
                                        }});

    // The timeline: a marker runs along a track while labels name the stage of a play-through.
    Object* timelineRow = Widgets::Strip(body, "TimelineRow", 64);
    Button* play = MakeButton(timelineRow, "PlayTimeline", "Gallery/PlayTimeline", Widgets::ButtonStyle::Primary, half);
    Text* label = Say(timelineRow, "Labels", "Gallery/Timeline/Idle", T::kBodySize - 4, T::kText, TextAlign::Left,
                      VerticalAlign::Middle);
    label->bold = true;
    label->GetObject()->Transform().sizeDelta.x = half;
    auto* observer = label->GetObject()->AddComponent<Brindle::TimelineLabel::TimelineLabelObserver>();
    Object* track = Object::Create("Track", body);
    track->Transform().sizeDelta.y = 28;
    Image* bar = Widgets::Panel(track, "Bar", T::kBorder, 5);
    bar->GetObject()->Transform().anchorMin = {0, 0.5f};
    bar->GetObject()->Transform().anchorMax = {1, 0.5f};
    bar->GetObject()->Transform().sizeDelta = {0, 10};
    bar->GetObject()->Transform().anchoredPosition = {0, 0};
    for (int i = 1; i < 3; ++i) {  // the label boundaries
      Image* tick = Widgets::Panel(track, "Tick" + std::to_string(i), T::kTextOnDarkMuted, 2);
      tick->GetObject()->Transform().Place({i / 3.0f, 0.5f}, {4, 24});
    }
    Image* marker = Widgets::Panel(track, "Marker", T::kAccent, 14);
    marker->GetObject()->Transform().Place({0, 0.5f}, {28, 28});
    marker->GetObject()->Transform().pivot = {0, 0.5f};
    marker->shadowColor = T::kShadow;
    marker->shadowSize = 4;
    auto* timeline = body->AddComponent<Timeline>(Gallery::StoryTimeline(iw - 28));
    timeline->SetTrackBinding("Labels", observer);
    Weak<Text> labelText = label;
    for (const char* name : {"Briefing", "Interviews", "Decision"}) {
      std::string key = std::string("Gallery/Timeline/") + name;
      observer->OnEnter.AddListener(name, [labelText, key](const Brindle::TimelineLabel::TimelineLabel&) {
        if (!labelText) return;
        if (auto* localized = labelText->GetObject()->GetComponent<Brindle::LocalizedText>()) localized->SetKey(key);
      });
    }
    Weak<Timeline> weakTimeline = timeline;
    play->onClick.Subscribe([weakTimeline] {
      if (!weakTimeline || weakTimeline->IsPlaying()) return;  // a click while it plays changes nothing
      weakTimeline->Stop();  // back to the start (silent when it is not playing)
      weakTimeline->Play();
    });
    Weak<Text> out = status;
    timeline->Stopped.Subscribe([out, labelText](Timeline*) {
      if (labelText)
        if (auto* localized = labelText->GetObject()->GetComponent<Brindle::LocalizedText>())
          localized->SetKey("Gallery/Timeline/Idle");
      ShowStatus(out, "Gallery/Status/TimelineDone");
    });
  }

  void Sound(Rect area, Gallery::SoundBoard* board) {
    Object* body = Card("Sound", area, "Gallery/Sound");
    float iw = Inner(area), half = (iw - 16) / 2;
    Object* row1 = Widgets::Strip(body, "MusicButtons", 64);
    Object* row2 = Widgets::Strip(body, "Effects", 64);
    Weak<Gallery::SoundBoard> weak = board;
    auto add = [&](Object* row, const char* name, const char* key, Widgets::ButtonStyle style,
                   void (Gallery::SoundBoard::*action)()) {
      Button* b = MakeButton(row, name, key, style, half);
      b->onClick.Subscribe([weak, action] {
        if (auto* s = weak.Get()) (s->*action)();
      });
    };
    add(row1, "PlayMusic", "Gallery/PlayMusic", Widgets::ButtonStyle::Primary, &Gallery::SoundBoard::PlayMusic);
    add(row1, "StopMusic", "Gallery/StopMusic", Widgets::ButtonStyle::Secondary, &Gallery::SoundBoard::StopMusic);
    add(row2, "PlayEffect", "Gallery/Effect", Widgets::ButtonStyle::Secondary, &Gallery::SoundBoard::PlayEffect);
    add(row2, "PlayVoice", "Gallery/Voice", Widgets::ButtonStyle::Secondary, &Gallery::SoundBoard::PlayVoice);
    Image* well = Widgets::Panel(body, "NowPlayingWell", T::kSurfaceMuted, T::kControlRadius);
    well->GetObject()->Transform().sizeDelta.y = 112;
    Text* now = Widgets::Label(well->GetObject(), "NowPlaying", "", T::kSmallSize, T::kText, TextAlign::Left,
                               VerticalAlign::Middle);
    now->lineSpacing = 1.3f;
    now->GetObject()->Transform().Stretch(20, 0, 20, 0);
    board->nowPlaying = now;

    // One slider per exposed mixer parameter, in decibels.
    auto& mixer = AudioMixer::Main();
    for (auto& [group, key] : Gallery::SoundBoard::kGroups) {
      std::string name = group, parameter = Gallery::SoundBoard::VolumeParameter(group);
      Text* label = Say(body, name + "Label", key, T::kSmallSize, T::kTextMuted);
      label->GetObject()->Transform().sizeDelta.y = 26;
      Text* value = Widgets::Label(label->GetObject(), "Value", "", T::kSmallSize, T::kText, TextAlign::Right);
      value->bold = true;
      Slider* slider = Widgets::MakeSlider(body, name + "Volume", -40, 0, 0);
      slider->wholeNumbers = true;
      slider->GetObject()->Transform().sizeDelta.y = 40;
      float db = 0;
      bool exposed = !parameter.empty() && mixer.GetFloat(parameter, db);
      slider->interactable = exposed;
      slider->SetValueWithoutNotify(std::max(db, -40.0f));
      Weak<Text> valueText = value;
      std::string param = parameter;
      auto show = [valueText](float v) {
        if (!valueText) return;
        char buffer[32];
        if (v <= -40) std::snprintf(buffer, sizeof buffer, "\u2212\u221e dB");
        else std::snprintf(buffer, sizeof buffer, v < 0 ? "\u2212%d dB" : "%d dB", static_cast<int>(std::lround(std::fabs(v))));
        valueText->SetText(buffer);
      };
      show(slider->Value());
      slider->onValueChanged.Subscribe([param, show](float v) {
        AudioMixer::Main().SetFloat(param, v <= -40 ? AudioMixer::kSilentDb : v);
        show(v);
      });
    }
  }

  // The two dialogs, above everything: the exit confirmation and the glossary pop-up.
  void Dialogs(Vec2 canvas) {
    Object* layer = Object::Create("Dialogs", root);
    layer->Transform().Stretch();
    auto makeDialog = [&](const std::string& name, Vec2 size) {
      Object* dialog = Object::Create(name, layer);
      dialog->Transform().Stretch();
      dialog->AddComponent<ModalScope>();
      Image* dim = Widgets::Panel(dialog, "Dim", Color::Hex(0x08111F, 0.62f));
      (void)dim;
      Image* card = Widgets::Card(dialog, "Card");
      card->GetObject()->Transform().Place({0.5f, 0.5f}, {std::min(size.x, canvas.x - 64), size.y});
      card->GetObject()->AddComponent<CanvasGroup>();
      Object* body = Object::Create("Body", card->GetObject());
      body->Transform().Stretch(40, 36, 40, 32);
      return std::pair{dialog, body};
    };

    auto [confirmObject, confirmBody] = makeDialog("Confirm", {820, 380});
    Text* question = Widgets::Label(confirmBody, "Question", "", T::kBodySize + 2, T::kText, TextAlign::Center,
                                    VerticalAlign::Middle);
    question->GetObject()->Transform().Stretch(0, 0, 0, 100);
    Object* answers = Object::Create("Answers", confirmBody);
    answers->Transform().anchorMin = {0, 1};
    answers->Transform().anchorMax = {1, 1};
    answers->Transform().pivot = {0.5f, 1};
    answers->Transform().sizeDelta = {0, 68};
    auto* answerStack = answers->AddComponent<StackLayout>();
    answerStack->vertical = false;
    answerStack->spacing = 24;
    float answerWidth = (std::min(820.0f, canvas.x - 64) - 80 - 24) / 2;
    Button* stay = MakeButton(answers, "Stay", "Gallery/No", Widgets::ButtonStyle::Secondary, answerWidth, 68);
    Button* leave = MakeButton(answers, "Leave", "Gallery/Yes", Widgets::ButtonStyle::Danger, answerWidth, 68);
    confirmObject->SetActive(false);
    auto* confirm = confirmObject->AddComponent<UniversalConfirmation>();
    confirm->content = question->GetObject()->AddComponent<Brindle::LocalizedText>();
    confirm->confirmText = Widgets::LabelOf(leave->GetObject())->GetComponent<Brindle::LocalizedText>();
    confirm->cancelText = Widgets::LabelOf(stay->GetObject())->GetComponent<Brindle::LocalizedText>();
    confirm->confirmButton = leave;
    confirm->cancelButton = stay;
    confirm->toOnTimeline = confirmObject->AddComponent<Timeline>(Gallery::FadeTimeline(true, 0.25));
    confirm->toOffTimeline = confirmObject->AddComponent<Timeline>(Gallery::FadeTimeline(false, 0.2));
    Weak<UniversalConfirmation> weakConfirm = confirm;
    Weak<Text> out = status;
    confirm->OnConfirm.Subscribe([out, weakConfirm] {
      ShowStatus(out, "Gallery/Status/Confirmed");
      if (weakConfirm) weakConfirm->Close();
    });
    confirm->OnCancel.Subscribe([out, weakConfirm] {
      ShowStatus(out, "Gallery/Status/Cancelled");
      if (weakConfirm) weakConfirm->Close();
    });
    exitDialog = confirm;

    auto [popupObject, popupBody] = makeDialog("GlossaryPopup", {760, 420});
    Text* term = Widgets::Label(popupBody, "Term", "", T::kHeadingSize + 4, T::kPrimary);
    term->bold = true;
    term->GetObject()->Transform().TopBand(0, 56);
    Text* definition = Widgets::Label(popupBody, "Definition", "", T::kBodySize, T::kText);
    definition->lineSpacing = 1.25f;
    definition->GetObject()->Transform().Stretch(0, 76, 0, 88);
    Button* close = MakeButton(popupBody, "Close", "Gallery/Close", Widgets::ButtonStyle::Primary, 240, 68);
    close->GetObject()->Transform().Place({0.5f, 1}, {240, 68});
    close->GetObject()->Transform().pivot = {0.5f, 1};
    popupObject->SetActive(false);
    auto* popup = popupObject->AddComponent<Brindle::GlossaryPopup>();
    popup->termField = term;
    popup->definitionField = definition;
    popup->closeButton = close;
    popup->toOnTimeline = popupObject->AddComponent<Timeline>(Gallery::FadeTimeline(true, 0.25));
    popup->toOffTimeline = popupObject->AddComponent<Timeline>(Gallery::FadeTimeline(false, 0.2));
  }

  Weak<UniversalConfirmation> exitDialog;
};

// Makes the run-wide managers the gallery needs when the run has none yet.
void EnsureManagers(Object* parent, const std::string& language) {
  if (!Brindle::LanguageManager::Instance()) {
    auto en = Gallery::MakeLanguage("en");
    auto es = Gallery::MakeLanguage("es");
    Object::Create("LanguageManager", parent)
        ->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{en, es}, language == "es" ? es : en);
  }
  if (!Brindle::GlossaryManager::Instance()) {
    auto* glossary = Object::Create("GlossaryManager", parent)->AddComponent<Brindle::GlossaryManager>();
    for (const char* code : {"en", "es"})
      if (auto loaded = Brindle::Glossary::Load(std::string("glossary/") + code + ".json"))
        glossary->availableGlossaries.push_back(loaded);
    glossary->SelectFor(Brindle::LanguageManager::Instance()->Current());
  }
  if (!Tessary::UIDirectory::Instance()) Object::Create("UIDirectory", parent)->AddComponent<Tessary::UIDirectory>();
  if (!Tessary::AudioManager::Instance()) Object::Create("AudioManager", parent)->AddComponent<Tessary::AudioManager>();
}

}  // namespace

void BuildGalleryScene(Scene& scene, const std::string& language) {
  Builder b;
  b.root = scene.CreateRoot("Gallery");
  b.root->AddComponent<Canvas>();
  Object* managers = Object::Create("Managers", b.root);
  EnsureManagers(managers, language);
  auto* board = managers->AddComponent<Gallery::SoundBoard>();
  board->Prepare();

  Widgets::Panel(b.root, "Background", T::kBackground);
  Image* band = Widgets::Panel(b.root, "Band", T::kBackgroundTop);
  Vec2 canvas = Display::CanvasSize();
  b.portrait = canvas.y > canvas.x;
  float margin = b.portrait ? 40 : 64, gap = b.portrait ? 24 : 32;
  float headerHeight = b.portrait ? 236 : 180;
  band->GetObject()->Transform().TopBand(0, headerHeight + 60);

  // Header: title, subtitle, and the language and exit buttons.
  Text* title = b.Say(b.root, "Title", "Gallery/Title", T::kTitleSize, T::kTextOnDark);
  title->GetObject()->Transform().TopBand(b.portrait ? 44 : 40, 72, margin, b.portrait ? margin : 640);
  Text* subtitle = b.Say(b.root, "Subtitle", "Gallery/Subtitle", T::kBodySize - 2, T::kTextOnDarkMuted);
  subtitle->GetObject()->Transform().TopBand(b.portrait ? 120 : 116, 80, margin, b.portrait ? margin : 640);
  Object* actions = Object::Create("Actions", b.root);
  float actionsWidth = 2 * 250 + 16;
  if (b.portrait) {  // under the subtitle
    actions->Transform().Place({0, 0}, {actionsWidth, 64}, {margin, 206});
    actions->Transform().pivot = {0, 0};
  } else {  // top right
    actions->Transform().Place({1, 0}, {actionsWidth, 64}, {-margin, 48});
    actions->Transform().pivot = {1, 0};
  }
  auto* actionStack = actions->AddComponent<StackLayout>();
  actionStack->vertical = false;
  actionStack->spacing = 16;
  Button* languageButton = b.MakeButton(actions, "Language", "Gallery/Language", Widgets::ButtonStyle::Secondary, 250);
  Button* exitButton = b.MakeButton(actions, "Exit", "Gallery/Exit", Widgets::ButtonStyle::Danger, 250);
  languageButton->onClick.Subscribe([] {
    auto* languages = Brindle::LanguageManager::Instance();
    if (!languages || languages->GetAvailableLanguages().empty()) return;
    const auto& all = languages->GetAvailableLanguages();
    size_t next = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == languages->Current()) next = (i + 1) % all.size();
    languages->ChangeLanguage(all[next]);
  });

  // Footer: the status line and the keyboard hint.
  Text* status = b.Say(b.root, "Status", "Gallery/Status/Ready", T::kSmallSize + 2, T::kTextOnDark, TextAlign::Center,
                       VerticalAlign::Middle);
  status->GetObject()->Transform().TopBand(canvas.y - 92, 40, margin, margin);
  b.status = status;
  Text* footer = b.Say(b.root, "Footer", "Gallery/Footer", T::kSmallSize - 2, T::kTextOnDarkMuted, TextAlign::Center,
                       VerticalAlign::Middle);
  footer->GetObject()->Transform().TopBand(canvas.y - 50, 36, margin, margin);
  board->report = b.Reporter();

  float top = headerHeight + (b.portrait ? 84 : 24), bottom = canvas.y - 108;
  if (b.portrait) {
    float w = canvas.x - 2 * margin, y = top;
    b.TextCard({margin, y, w, 250});
    y += 250 + gap;
    b.Motion({margin, y, w, 392});
    y += 392 + gap;
    float half = (w - gap) / 2;
    b.Controls({margin, y, half, bottom - y});
    b.Sound({margin + half + gap, y, half, bottom - y}, board);
  } else {
    float w = (canvas.x - 2 * margin - 2 * gap) / 3, h = bottom - top;
    float textHeight = std::round(h * 0.45f);
    b.Controls({margin, top, w, h});
    b.TextCard({margin + w + gap, top, w, textHeight});
    b.Motion({margin + w + gap, top + textHeight + gap, w, h - textHeight - gap});
    b.Sound({margin + 2 * (w + gap), top, w, h}, board);
  }
  b.Dialogs(canvas);
  auto* opener = exitButton->GetObject()->AddComponent<OpenUniversalConfirmationUIButton>();
  opener->universalConfirmation = b.exitDialog;
}

void RegisterGalleryScene(SceneManager& scenes, std::string language) {
  scenes.Register("Gallery", [language](Scene& scene) { BuildGalleryScene(scene, language); });
}

}  // namespace Vantor
