/*
 * Builds one scene of cards that try out controls, glossed text, an animated panel, a timeline,
 * sound and dialogs, and registers it as "Gallery". BuildGalleryScene first supplies the managers
 * the run lacks, then a short-lived Builder makes the cards, which report to a shared status line.
 * Positions come from a layout callback that finds the cards by name and arranges them for the
 * canvas's shape. The status line has to exist before the cards, and the exit dialog before the
 * button component that opens it.
 */
#include "ui/gallery/gallery_scene.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/anim/timeline_label.h"
#include "engine/log.h"
#include "engine/audio/audio_mixer.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/render/font.h"
#include "engine/scene.h"
#include "engine/speech.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/gestures.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/self_voicing.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/text_fit_group.h"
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

// Fills a ring as far as its timeline has played.
class RingFollowsTimeline : public Component {
 public:
  Weak<Timeline> timeline;
  Weak<Image> ring;

 protected:
  // Shows time over length while the timeline plays: 0.75 s into 3 s fills a quarter of the ring.
  // A stopped timeline empties the ring, and the length test keeps a timeline of length 0 from
  // causing a division by zero.
  void LateUpdate() override {
    if (!timeline || !ring) return;
    double length = timeline->Duration();
    ring->SetFillAmount(timeline->IsPlaying() && length > 0 ? static_cast<float>(timeline->Time() / length) : 0.0f);
  }
};

// Shows a status message: the current language's text of key, then extra.
void ShowStatus(const Weak<Text>& status, const std::string& key, const std::string& extra = {}) {
  auto* text = status.Get();
  if (!text) return;
  // The localized text is switched off so that it cannot write its own key's text over the
  // message. The message is looked up once, so after a language change it stays in the old
  // language until the next status is shown.
  if (auto* localized = text->GetObject()->GetComponent<Brindle::LocalizedText>()) localized->SetEnabled(false);
  text->SetText(Gallery::Say(key) + extra);
}

// Builds the gallery's objects; every text is a localized text keyed "UI/Gallery/…". Callbacks hold
// weak handles, never the builder, which is gone once the scene is built.
struct Builder {
  // Set root before calling the methods that build cards or dialogs, and status before those that
  // report. Their callbacks copy the status handle as it is at that moment, so one assigned later
  // would not reach them.
  Object* root = nullptr;
  Weak<Text> status;

  // A label that shows the current language's text of key.
  Text* Say(Object* parent, const std::string& name, const std::string& key, float size, Color color,
            TextAlign align = TextAlign::Left, VerticalAlign valign = VerticalAlign::Top) {
    // The label starts empty because the localized text added to it supplies the words from the
    // key, which also lets later code change the words by changing the key.
    Text* text = Widgets::Label(parent, name, "", size, color, align, valign);
    text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    return text;
  }
  Button* MakeButton(Object* parent, const std::string& name, const std::string& key, Widgets::ButtonStyle style,
                     float width, float height = 64) {
    // The button is made without words, and its label gets a localized text instead. Dialogs
    // relies on this when it fetches that component from the labels of its answer buttons.
    Button* button = Widgets::MakeButton(parent, name, "", style);
    button->GetObject()->Transform().sizeDelta = {width, height};
    if (Text* label = Widgets::LabelOf(button->GetObject())) {
      label->fontSize = T::kBodySize - 2;
      label->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    }
    return button;
  }
  // The returned function carries its own copy of the status handle and nothing of the builder, so
  // it can be kept after the builder is gone. Call it once status is set.
  std::function<void(const std::string&)> Reporter() {
    Weak<Text> out = status;
    return [out](const std::string& key) { ShowStatus(out, key); };
  }

  // A row of two equal columns inside a stack.
  static Object* Pair(Object* parent, const std::string& name, float height, float spacing = 16) {
    // Only the row's height is set here, because the stack it sits in gives it a width. The grid
    // then shares that width between two columns, so widths given to the children are starting
    // values.
    Object* row = Object::Create(name, parent);
    row->Transform().sizeDelta.y = height;
    auto* grid = row->AddComponent<GridLayout>();
    grid->columns = 2;
    grid->spacingX = spacing;
    grid->cellHeight = height;
    row->AddComponent<TextFitGroup>();  // both labels of the row share one size
    return row;
  }

  // A card with a heading; its children stack in the returned body. The layout places the card.
  Object* Card(const std::string& name, const std::string& headingKey) {
    // The name is also the key by which the layout callback finds the card, so a new name here
    // needs the same change there.
    Image* card = Widgets::Card(root, name);
    RectTransform& t = card->GetObject()->Transform();
    // A starting size that stands until the layout callback runs. Position and pivot both use the
    // top-left corner, as that callback does.
    t.Place({0, 0}, {100, 100});
    t.pivot = {0, 0};
    Object* body = Object::Create("Body", card->GetObject());
    body->Transform().Stretch();
    auto* stack = body->AddComponent<StackLayout>();
    stack->paddingLeft = stack->paddingRight = 32;
    stack->paddingTop = 24;
    stack->spacing = 12;
    Text* heading = Say(body, "Heading", headingKey, T::kHeadingSize - 6, T::kText, TextAlign::Left, VerticalAlign::Middle);
    heading->bold = true;
    // A long heading is cut with an ellipsis and keeps to one line, so the row below it can have a
    // fixed height of 44.
    heading->wrap = false;
    heading->ellipsis = true;
    heading->family = Fonts::kSerif;
    heading->GetObject()->Transform().sizeDelta.y = 44;
    return body;
  }
  static constexpr float kCell = 200;
  static constexpr int kContacts = 8;  // "UI/Gallery/Contact/1" ... in the string tables  // a column's width until the grid lays it out

  void Controls() {
    Object* body = Card("Controls", "UI/Gallery/Controls");
    float half = kCell;
    Object* row1 = Pair(body, "Buttons", 64);
    Object* row2 = Pair(body, "MoreButtons", 64);
    struct ButtonSpec {
      Object* row;
      const char* name;
      const char* key;
      Widgets::ButtonStyle style;
      bool enabled;
    };
    // The four specs fill the two rows in order. The disabled button gets a click handler like the
    // rest; what sets it apart is the interactable flag.
    for (const ButtonSpec& s : {ButtonSpec{row1, "Primary", "UI/Gallery/Primary", Widgets::ButtonStyle::Primary, true},
                          ButtonSpec{row1, "Secondary", "UI/Gallery/Secondary", Widgets::ButtonStyle::Secondary, true},
                          ButtonSpec{row2, "Danger", "UI/Gallery/Danger", Widgets::ButtonStyle::Danger, true},
                          ButtonSpec{row2, "Disabled", "UI/Gallery/Disabled", Widgets::ButtonStyle::Secondary, false}}) {
      Button* button = MakeButton(s.row, s.name, s.key, s.style, half);
      button->interactable = s.enabled;
      // An owned copy for the callback. The button's words are looked up from it at the click, so
      // the report names the button in the language then in use.
      std::string key = s.key;
      Weak<Text> out = status;
      button->onClick.Subscribe([out, key] { ShowStatus(out, "UI/Gallery/Status/Pressed", "<b>" + Gallery::Say(key) + "</b>"); });
    }
    // The variable subtitles holds the reduce-motion box. Motion here is the engine's and not the
    // method below, since a name in front of :: is looked up among namespaces and types, not
    // functions. This box and the read-aloud one start from the current settings, so building the
    // scene changes neither.
    Toggle* subtitles = Widgets::MakeCheckbox(body, "ReduceMotion", "", Motion::Reduced());
    Toggle* links = Widgets::MakeCheckbox(body, "GlossaryLinks", "", true);
    Toggle* readAloud = Widgets::MakeCheckbox(body, "ReadAloud", "", Speech::Enabled());
    for (auto [t, key] : {std::pair{subtitles, "UI/Gallery/ReduceMotion"}, std::pair{links, "UI/Gallery/GlossaryLinks"},
                          std::pair{readAloud, "UI/Gallery/ReadAloud"}}) {
      t->GetObject()->Transform().sizeDelta.y = 48;
      Widgets::LabelOf(t->GetObject())->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    }
    // Reduce motion: the panel's slide becomes a short fade.
    subtitles->onValueChanged.Subscribe([](bool on) { Motion::SetReduced(on); });
    // Self-voicing: the focused control is read aloud in the current language.
    readAloud->onValueChanged.Subscribe([](bool on) { Speech::SetEnabled(on); });
    links->onValueChanged.Subscribe([](bool on) {
      // The manager is looked up at each change instead of being captured, so the box simply does
      // nothing when there is none.
      if (auto* glossary = Brindle::GlossaryManager::Instance()) glossary->SetLinksEnabled(on);
    });
    Object* difficulty = Pair(body, "Difficulty", 48, 24);
    auto* group = difficulty->AddComponent<ToggleGroup>();
    for (const char* key : {"UI/Gallery/Easy", "UI/Gallery/Hard"}) {
      // The key is compared through std::string because == on two plain character pointers would
      // compare addresses, not letters. "Easy" starts checked and "Hard" does not, so the group
      // begins with one choice made.
      Toggle* t = Widgets::MakeCheckbox(difficulty, key == std::string("UI/Gallery/Easy") ? "Easy" : "Hard", "",
                                        key == std::string("UI/Gallery/Easy"));
      t->GetObject()->Transform().sizeDelta.x = half;
      Widgets::LabelOf(t->GetObject())->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
      for (const char* part : {"Box", "Box/Check"})
        if (auto* image = t->GetObject()->Find(part)->GetComponent<Image>()) image->cornerRadius = 22;  // round: one of a group
      t->SetGroup(group);
    }
    Object* fields = Pair(body, "Fields", 64);
    InputField* name = Widgets::MakeInputField(fields, "Name", "");
    InputField* password = Widgets::MakeInputField(fields, "Password", "", true);
    for (auto [field, key] : {std::pair{name, "UI/Gallery/Name"}, std::pair{password, "UI/Gallery/Password"}}) {
      field->GetObject()->Transform().sizeDelta = {half, 64};
      // A field may come without a placeholder; it then goes without a localized hint.
      if (auto* hint = field->placeholder.Get()) hint->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    }
    Weak<Text> out = status;
    name->onSubmit.Subscribe([out](const std::string& text) { ShowStatus(out, "UI/Gallery/Status/Typed", "<b>" + text + "</b>"); });

    ScrollRect* list = Widgets::MakeScrollView(body, "Contacts");
    list->GetObject()->AddComponent<LayoutElement>()->flexible = 1;  // the rest of the card
    // Keeps at least 120 units of the list when the controls above use up a short card.
    list->GetObject()->Transform().minSize.y = 120;
    Object* content = list->content.Get();
    int index = 0;
    // person and index run together from 1 to 8. The index names both the row and its string, so
    // the row "Contact3" shows "UI/Gallery/Contact/3", and raising kContacts calls for more
    // strings in the tables.
    for (int person = 1; person <= kContacts; ++person) {
      Button* row = Widgets::MakeButton(content, "Contact" + std::to_string(++index), "", Widgets::ButtonStyle::Secondary);
      row->GetObject()->Transform().sizeDelta.y = 68;
      row->GetObject()->GetComponent<Image>()->color = T::kSurface;
      Text* text = Widgets::LabelOf(row->GetObject());
      text->alignment = TextAlign::Left;
      text->bold = false;
      text->fontSize = T::kSmallSize - 2;
      text->lineSpacing = 1.1f;
      // Leaves 18 units free at the left and right of the text and lets it use the row's full
      // height, since a contact can take two lines.
      text->GetObject()->Transform().Stretch(18, 0, 18, 0);
      std::string key = "UI/Gallery/Contact/" + std::to_string(index);
      text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
      Weak<Text> label = text;
      row->onClick.Subscribe([out, label] {
        // The report uses just the first line of the label. For "A\nB" find gives 1 and substr
        // gives "A"; with no line break find gives npos and substr keeps the whole text. A label
        // that has gone gives an empty name.
        std::string who = label ? label->PlainText() : std::string();
        ShowStatus(out, "UI/Gallery/Status/Pressed", "<b>" + who.substr(0, who.find('\n')) + "</b>");
      });
      // A long press reads the label in the same way as a click but reports "Held", so the status
      // line shows which gesture was recognized.
      row->GetObject()->AddComponent<LongPressRecognizer>()->onLongPress.Subscribe([out, label](Vec2) {
        std::string who = label ? label->PlainText() : std::string();
        ShowStatus(out, "UI/Gallery/Status/Held", "<b>" + who.substr(0, who.find('\n')) + "</b>");
      });
    }
  }

  void TextCard() {
    Object* body = Card("RichText", "UI/Gallery/Text");
    // A rubber stamp, turned a little about its centre, in the card's top-right corner.
    Image* stamp = Widgets::Panel(body->Parent(), "Stamp", Color{0, 0, 0, 0}, 6);
    // The stamp is a child of the card and not of the body, so the stack neither places it nor
    // makes room for it, and it can lie over the heading's line.
    stamp->outlineColor = Color::Hex(0x8C2F39);
    stamp->outlineWidth = 4;
    // Lets taps pass through the stamp to whatever lies beneath it.
    stamp->raycastTarget = false;
    stamp->GetObject()->Transform().Place({1, 0}, {136, 40}, {-36, 20});  // within the heading line
    // With anchor and pivot both at the right edge, the offset of -36 keeps the stamp's right end
    // 36 units inside the card whatever its width. The turn below is made about this pivot.
    stamp->GetObject()->Transform().pivot = {1, 0};
    stamp->GetObject()->Transform().localRotation = -8;
    Text* stamped = Say(stamp->GetObject(), "Word", "UI/Gallery/Stamp", T::kSmallSize + 2, Color::Hex(0x8C2F39),
                        TextAlign::Center, VerticalAlign::Middle);
    stamped->bold = true;
    stamped->wrap = false;
    // A longer translation of the word shrinks down to size 16 and does not wrap, because the
    // stamp is only 40 high.
    stamped->minFontSize = 16;
    stamped->family = Fonts::kCondensed;
    stamped->GetObject()->Transform().Stretch(8, 0, 8, 0);
    Text* story = Say(body, "Story", "UI/Gallery/Story", T::kBodySize - 2, T::kText);
    story->raycastTarget = true;  // taps find the link under them
    story->lineSpacing = 1.25f;
    story->minFontSize = 24;  // shrinks a little where the card is short
    story->GetObject()->AddComponent<LayoutElement>()->flexible = 1;
    story->GetObject()->SetActive(false);  // the glossed text reads its style when it wakes
    auto* glossed = story->GetObject()->AddComponent<Brindle::GlossedText>();
    // The style has to be complete before the story is made active again below, since it is read
    // at that point. Colour and tags set after that would come too late for the first display.
    glossed->linkStyle = std::make_shared<Brindle::GlossedTextStyle>();
    glossed->linkStyle->SetColor(T::kPrimary);
    glossed->linkStyle->tmpMarkupOpenTags = "<b>";
    glossed->linkStyle->tmpMarkupCloseTags = "</b>";
    story->GetObject()->SetActive(true);
    // The type families and line styles the screens pick from, on one line that ends in "…" when short of room.
    Text* sample = Say(body, "TypeSample", "UI/Gallery/TypeSample", T::kSmallSize, T::kTextMuted);
    sample->wrap = false;
    sample->ellipsis = true;
    sample->GetObject()->Transform().sizeDelta.y = 32;
  }

  // Builds two demonstrations. In the first, the buttons and swipes ask a UIMgr to open or close
  // the panel, and the line above the panel names its state. In the second, a timeline moves a
  // marker by its property track and changes a label through its label track, while a ring shows
  // how far it has played. Objects named in the timeline and animator data must keep their names
  // here.
  void Motion() {
    Object* body = Card("Motion", "UI/Gallery/Motion");
    float half = kCell;
    Object* buttons = Pair(body, "PanelButtons", 64);
    Button* show = MakeButton(buttons, "ShowPanel", "UI/Gallery/ShowPanel", Widgets::ButtonStyle::Primary, half);
    Button* hide = MakeButton(buttons, "HidePanel", "UI/Gallery/HidePanel", Widgets::ButtonStyle::Secondary, half);

    // The stage holds the screen-state manager; its one screen is the animated panel.
    Image* stage = Widgets::Panel(body, "Stage", T::kSurfaceMuted, T::kControlRadius);
    stage->GetObject()->Transform().sizeDelta.y = 104;
    stage->GetObject()->AddComponent<RectMask>();  // the panel slides in from below its edge
    Text* state = Say(stage->GetObject(), "State", "UI/Gallery/PanelHidden", T::kSmallSize - 5, T::kTextMuted,
                                 TextAlign::Right, VerticalAlign::Top);
    state->GetObject()->Transform().Stretch(16, 4, 16, 0);
    Object* screens = Object::Create("Screens", stage->GetObject());
    screens->Transform().Stretch();
    // Kept inactive while the manager is added and given its templates, so that it wakes with the
    // list already filled.
    screens->SetActive(false);
    auto* mgr = screens->AddComponent<Tessary::UIMgr>();
    // The template captures nothing, so it can run after the builder has gone. The names "Frame"
    // and "Sheet" form the path that PanelAnimator's curves address; renaming either would leave
    // the panel without its fade and slide.
    mgr->screenTemplates = {[](Object* parent) {
      Object* panel = Object::Create("DetailsPanel", parent);
      panel->Transform().Stretch();  // the manager puts its screens at the container's origin
      Object* frame = Object::Create("Frame", panel);
      // The margins belong to the frame because the animation writes the sheet's offset. The open
      // state's offset of (0, 0) thus leaves the sheet inside these margins.
      frame->Transform().Stretch(10, 32, 10, 8);  // room for the state line above
      Image* sheet = Widgets::Panel(frame, "Sheet", T::kPrimary, T::kControlRadius);
      Text* text = Widgets::Label(sheet->GetObject(), "Text", "", T::kSmallSize, T::kPrimaryText, TextAlign::Center,
                                  VerticalAlign::Middle);
      text->GetObject()->Transform().Stretch(16, 0, 16, 0);
      text->GetObject()->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey("UI/Gallery/PanelText"));
      auto* screen = panel->AddComponent<DetailsPanel>();
      screen->m_animator = panel->AddComponent<Animator>(Gallery::PanelAnimator());
      return panel;
    }};
    screens->SetActive(true);
    Weak<Tessary::UIMgr> manager = mgr;
    // A swipe up on the stage shows the panel, a swipe down hides it, like the buttons.
    Weak<Button> showButton = show, hideButton = hide;
    // Swipes press the buttons instead of calling the manager, so a swipe and a click run the same
    // handlers and cannot drift apart. Swipes to the side do nothing.
    stage->GetObject()->AddComponent<SwipeRecognizer>()->onSwipe.Subscribe([showButton, hideButton](SwipeDirection d) {
      if (d == SwipeDirection::Up && showButton) showButton->Press();
      if (d == SwipeDirection::Down && hideButton) hideButton->Press();
    });
    // Only asks for the panel. The state line changes when the manager announces the opened state,
    // so it also follows openings that do not come from this button.
    show->onClick.Subscribe([manager] {
      if (manager) manager->OpenSubPanel("DetailsPanel");
    });
    Weak<Text> stateLine = state;
    // Hiding sets the state line itself, since the handler registered below answers opened states
    // and not closed ones.
    hide->onClick.Subscribe([manager, stateLine] {
      if (stateLine)
        if (auto* l = stateLine->GetObject()->GetComponent<Brindle::LocalizedText>()) l->SetKey("UI/Gallery/PanelHidden");
      if (manager) manager->CloseSubPanel("DetailsPanel");
    });
    // The screens exist once the scene has loaded; the panel then opens, animated.
    Engine::Scenes().OnSceneLoaded.Once([manager](Scene*) {
      // The handle is tested because the load event comes after this function has returned, when
      // the manager may have gone.
      if (manager) manager->Open(Tessary::ScreenState{"DetailsPanel"});
    });
    Weak<Text> stateText = state;
    mgr->Messenger().Register<Tessary::ScreenState>(
        Tessary::UIMgr::OnStateOpened, {"ShowState", 1, [stateText](const Tessary::ScreenState& s) {
                                          // Logged before the test of the label, so an opened
                                          // state is recorded even when the line that would show
                                          // it is gone.
                                          Log::Info("Opened " + s.ToString(), "Gallery");
                                          if (!stateText) return;
                                          if (auto* l = stateText->GetObject()->GetComponent<Brindle::LocalizedText>())
                                            l->SetKey("UI/Gallery/PanelShown");
                                        }});

    // The timeline: a marker runs along a track while labels name the stage of a play-through.
    Object* timelineRow = Pair(body, "TimelineRow", 64);
    // This button and the label with its ring share a row of two columns; the track is a row of
    // its own below them.
    Button* play = MakeButton(timelineRow, "PlayTimeline", "UI/Gallery/PlayTimeline", Widgets::ButtonStyle::Primary, half);
    Object* labels = Object::Create("Labels", timelineRow);
    labels->Transform().sizeDelta.x = half;
    Text* label = Say(labels, "Text", "UI/Gallery/Timeline/Idle", T::kBodySize - 4, T::kText, TextAlign::Left,
                      VerticalAlign::Middle);
    label->bold = true;
    label->wrap = false;  // shrinks to fit, then takes two lines
    label->minFontSize = 22;
    label->GetObject()->Transform().Stretch(0, 0, 56, 0);  // clear of the ring
    // A ring that fills as the timeline plays (a radial fill), at the right end of the row.
    Image* ring = Widgets::Panel(labels, "Ring", T::kAccent, 22);
    // Anchor and pivot both sit at the middle of the right edge, so the ring ends where the row
    // ends. It is 44 wide and the label leaves 56 free, which keeps 12 units between them.
    ring->GetObject()->Transform().Place({1, 0.5f}, {44, 44});
    ring->GetObject()->Transform().pivot = {1, 0.5f};
    ring->fillMethod = FillMethod::Radial;
    ring->SetFillAmount(0);
    // Receives the label track's events once it is bound below. It does nothing by itself; the
    // listeners added for each label name change the text.
    auto* observer = labels->AddComponent<Brindle::TimelineLabel::TimelineLabelObserver>();
    Object* track = Object::Create("Track", body);
    track->Transform().sizeDelta.y = 28;
    Image* bar = Widgets::Panel(track, "Bar", T::kBorder, 5);
    // The anchors span the track's full width and the size adds 0 to it, so the bar is as wide as
    // the track and 10 high, centred on its middle line.
    bar->GetObject()->Transform().anchorMin = {0, 0.5f};
    bar->GetObject()->Transform().anchorMax = {1, 0.5f};
    bar->GetObject()->Transform().sizeDelta = {0, 10};
    bar->GetObject()->Transform().anchoredPosition = {0, 0};
    for (int i = 1; i < 3; ++i) {  // the label boundaries
      Image* tick = Widgets::Panel(track, "Tick" + std::to_string(i), T::kTextOnDarkMuted, 2);
      // Dividing by 3.0f keeps the fraction: the ticks stand at 1/3 and 2/3 of the track, which
      // are the label changes at 1 s and 2 s of the 3 s timeline. Integer division would put both
      // at 0.
      tick->GetObject()->Transform().Place({i / 3.0f, 0.5f}, {4, 24});
    }
    // The timeline moves the child "Marker" of "Track" by these names. Its anchor is what the
    // curve drives, so the anchor set below is where it waits before the first run.
    Image* marker = Widgets::Panel(track, "Marker", T::kAccent, 14);
    marker->GetObject()->Transform().Place({0, 0.5f}, {28, 28});
    marker->GetObject()->Transform().pivot = {0, 0.5f};
    marker->shadowColor = T::kShadow;
    marker->shadowSize = 4;
    // Added to the body because the track object it animates is the body's child.
    auto* timeline = body->AddComponent<Timeline>(Gallery::StoryTimeline());
    auto* follow = ring->GetObject()->AddComponent<RingFollowsTimeline>();
    follow->timeline = timeline;
    follow->ring = ring;
    // The binding's name has to equal the label track's name in StoryTimeline; the observer gets
    // its labels through it.
    timeline->SetTrackBinding("Labels", observer);
    Weak<Text> labelText = label;
    for (const char* name : {"Briefing", "Interviews", "Decision"}) {
      std::string key = std::string("UI/Gallery/Timeline/") + name;
      // The listener changes the key and not the text, so the label still follows a change of
      // language. Each name is both the clip's name in the timeline and the end of the string's
      // key: "Decision" leads to "UI/Gallery/Timeline/Decision".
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
      // The listeners above act on entering a label, so without this the text would stay on
      // "Decision" after the end.
      if (labelText)
        if (auto* localized = labelText->GetObject()->GetComponent<Brindle::LocalizedText>())
          localized->SetKey("UI/Gallery/Timeline/Idle");
      ShowStatus(out, "UI/Gallery/Status/TimelineDone");
    });
  }

  // Wires the card to a board made by the caller. Buttons call the board, the board is handed the
  // line to write on, and the sliders go straight to the mixer.
  void Sound(Gallery::SoundBoard* board) {
    Object* body = Card("Sound", "UI/Gallery/Sound");
    float half = kCell;
    Object* row1 = Pair(body, "MusicButtons", 64);
    Object* row2 = Pair(body, "Effects", 64);
    Weak<Gallery::SoundBoard> weak = board;
    // This helper may capture by reference because it is used only inside this method. The click
    // callback outlives it and so copies the weak board handle and the member function pointer; a
    // click after the board has gone does nothing.
    auto add = [&](Object* row, const char* name, const char* key, Widgets::ButtonStyle style,
                   void (Gallery::SoundBoard::*action)()) {
      Button* b = MakeButton(row, name, key, style, half);
      b->onClick.Subscribe([weak, action] {
        if (auto* s = weak.Get()) (s->*action)();
      });
    };
    add(row1, "PlayMusic", "UI/Gallery/PlayMusic", Widgets::ButtonStyle::Primary, &Gallery::SoundBoard::PlayMusic);
    add(row1, "StopMusic", "UI/Gallery/StopMusic", Widgets::ButtonStyle::Secondary, &Gallery::SoundBoard::StopMusic);
    add(row2, "PlayEffect", "UI/Gallery/Effect", Widgets::ButtonStyle::Secondary, &Gallery::SoundBoard::PlayEffect);
    add(row2, "PlayVoice", "UI/Gallery/Voice", Widgets::ButtonStyle::Secondary, &Gallery::SoundBoard::PlayVoice);
    Image* well = Widgets::Panel(body, "NowPlayingWell", T::kSurfaceMuted, T::kControlRadius);
    well->GetObject()->Transform().sizeDelta.y = 112;
    Text* now = Widgets::Label(well->GetObject(), "NowPlaying", "", T::kSmallSize, T::kText, TextAlign::Left,
                               VerticalAlign::Middle);
    now->lineSpacing = 1.3f;
    now->GetObject()->Transform().Stretch(20, 0, 20, 0);
    // The label is left empty and without a localized text, since its words come from the board
    // and not from a single key.
    board->nowPlaying = now;

    // One slider per exposed mixer parameter, in decibels.
    auto& mixer = AudioMixer::Main();
    // The group's name gives both the mixer parameter and the names of the slider and its label.
    // Copies are taken because the callbacks below outlive the loop.
    for (auto& [group, key] : Gallery::SoundBoard::kGroups) {
      std::string name = group, parameter = Gallery::SoundBoard::VolumeParameter(group);
      Text* label = Say(body, name + "Label", key, T::kSmallSize, T::kTextMuted);
      label->GetObject()->Transform().sizeDelta.y = 34;
      // A child of the caption rather than a row of its own, so the value stands at the right end
      // of the caption's line.
      Text* value = Widgets::Label(label->GetObject(), "Value", "", T::kSmallSize, T::kText, TextAlign::Right);
      value->bold = true;
      Slider* slider = Widgets::MakeSlider(body, name + "Volume", -40, 0, 0);
      slider->wholeNumbers = true;
      slider->GetObject()->Transform().sizeDelta.y = 40;
      float db = 0;
      // A group with no parameter name, or one the mixer does not know, gets a slider that cannot
      // be moved. With no name, db keeps its starting 0.
      bool exposed = !parameter.empty() && mixer.GetFloat(parameter, db);
      slider->interactable = exposed;
      // A mixer value below the slider's range shows at its lowest stop: -60 becomes -40. It is
      // set without a notification, so showing the value does not change the mixer.
      slider->SetValueWithoutNotify(std::max(db, -40.0f));
      Weak<Text> valueText = value;
      std::string param = parameter;
      // Writes the minus sign itself, U+2212, and prints the size without a sign: -12 gives "−12
      // dB" and 0 gives "0 dB". The lowest stop, -40, reads "−∞ dB" because it stands for silence.
      auto show = [valueText](float v) {
        if (!valueText) return;
        char buffer[32];
        if (v <= -40) std::snprintf(buffer, sizeof buffer, "\u2212\u221e dB");
        else std::snprintf(buffer, sizeof buffer, v < 0 ? "\u2212%d dB" : "%d dB", static_cast<int>(std::lround(std::fabs(v))));
        valueText->SetText(buffer);
      };
      show(slider->Value());
      slider->onValueChanged.Subscribe([param, show](float v) {
        // The lowest stop sends the silent level and not -40, which would still let sound through
        // at a hundredth of its amplitude. The text is updated from the slider's value, not the
        // one sent.
        AudioMixer::Main().SetFloat(param, v <= -40 ? AudioMixer::kSilentDb : v);
        show(v);
      });
    }
  }

  // The two dialogs, above everything: the exit confirmation and the glossary pop-up.
  void Dialogs() {
    // Made after the cards so that the dialogs are drawn over them. The layout callback renumbers
    // the cards among their own places, which leaves this layer on top.
    Object* layer = Object::Create("Dialogs", root);
    layer->Transform().Stretch();
    // Makes the parts the two dialogs share: a full-size object with a modal scope, a dimming
    // panel, and a card. It returns the object, which opens and closes as a whole, and the inner
    // body that takes the contents.
    auto makeDialog = [&](const std::string& name, Vec2 size) {
      Object* dialog = Object::Create(name, layer);
      dialog->Transform().Stretch();
      dialog->AddComponent<ModalScope>();
      Image* dim = Widgets::Panel(dialog, "Dim", Color::Hex(0x08111F, 0.62f));
      (void)dim;
      // FadeTimeline changes the opacity of a child called "Card", so the name has to stay. The
      // group added below covers the card's contents, while the dimming panel lies outside it.
      Image* card = Widgets::Card(dialog, "Card");
      RectTransform& t = card->GetObject()->Transform();
      t.Stretch(32, 32, 32, 32);  // narrower than the canvas on a phone
      // The limit applies on wide canvases. At a width of 1080 the margins leave 1016 and a limit
      // of 820 takes over; at 720 they leave 656, which is under the limit and used as it is.
      t.maxSize = size;
      card->GetObject()->AddComponent<CanvasGroup>();
      Object* body = Object::Create("Body", card->GetObject());
      body->Transform().Stretch(40, 36, 40, 32);
      return std::pair{dialog, body};
    };

    auto [confirmObject, confirmBody] = makeDialog("Confirm", {820, 380});
    Text* question = Widgets::Label(confirmBody, "Question", "", T::kBodySize + 2, T::kText, TextAlign::Center,
                                    VerticalAlign::Middle);
    // Keeps the lowest 100 units free for the answers, which are 68 high, so 32 remain between the
    // question and the buttons.
    question->GetObject()->Transform().Stretch(0, 0, 0, 100);
    Object* answers = Object::Create("Answers", confirmBody);
    // Vertical positions grow downward, so an anchor and a pivot of 1 set the row on the body's
    // lower edge, across its full width.
    answers->Transform().anchorMin = {0, 1};
    answers->Transform().anchorMax = {1, 1};
    answers->Transform().pivot = {0.5f, 1};
    answers->Transform().sizeDelta = {0, 68};
    auto* answerGrid = answers->AddComponent<GridLayout>();
    answerGrid->spacingX = 24;
    answerGrid->cellHeight = 68;
    answers->AddComponent<TextFitGroup>();
    float answerWidth = kCell;
    Button* stay = MakeButton(answers, "Stay", "UI/Gallery/No", Widgets::ButtonStyle::Secondary, answerWidth, 68);
    Button* leave = MakeButton(answers, "Leave", "UI/Gallery/Yes", Widgets::ButtonStyle::Danger, answerWidth, 68);
    // Made inactive before the component is added, so its texts, buttons and timelines are in
    // place before it can first wake. It stays hidden at the end of the build.
    confirmObject->SetActive(false);
    auto* confirm = confirmObject->AddComponent<UniversalConfirmation>();
    // Added without a key, unlike the answers, so the question has no words until one is supplied.
    confirm->content = question->GetObject()->AddComponent<Brindle::LocalizedText>();
    confirm->confirmText = Widgets::LabelOf(leave->GetObject())->GetComponent<Brindle::LocalizedText>();
    confirm->cancelText = Widgets::LabelOf(stay->GetObject())->GetComponent<Brindle::LocalizedText>();
    confirm->confirmButton = leave;
    confirm->cancelButton = stay;
    confirm->toOnTimeline = confirmObject->AddComponent<Timeline>(Gallery::FadeTimeline(true, 0.25));
    confirm->toOffTimeline = confirmObject->AddComponent<Timeline>(Gallery::FadeTimeline(false, 0.2));
    Weak<UniversalConfirmation> weakConfirm = confirm;
    Weak<Text> out = status;
    // Confirming reports the answer and closes the dialog; the handler does not leave the program.
    confirm->OnConfirm.Subscribe([out, weakConfirm] {
      ShowStatus(out, "UI/Gallery/Status/Confirmed");
      if (weakConfirm) weakConfirm->Close();
    });
    confirm->OnCancel.Subscribe([out, weakConfirm] {
      ShowStatus(out, "UI/Gallery/Status/Cancelled");
      if (weakConfirm) weakConfirm->Close();
    });
    // Kept for the caller, which hands it to the exit button's opener. It is empty until this
    // method has run.
    exitDialog = confirm;
    Weak<Button> stayButton = stay;
    confirmObject->GetComponent<ModalScope>()->close = [stayButton] {  // Escape answers "stay"
      if (stayButton) stayButton->Press();
    };

    auto [popupObject, popupBody] = makeDialog("GlossaryPopup", {760, 420});
    Text* term = Widgets::Label(popupBody, "Term", "", T::kHeadingSize + 4, T::kPrimary);
    term->bold = true;
    term->GetObject()->Transform().TopBand(0, 56);
    Text* definition = Widgets::Label(popupBody, "Definition", "", T::kBodySize, T::kText);
    definition->lineSpacing = 1.25f;
    // Fits between the term and the button. At the full card height of 420 the body is 420 - 36 -
    // 32 = 352 high, which leaves 352 - 76 - 88 = 188 for the definition, with 20 units free above
    // and below it.
    definition->GetObject()->Transform().Stretch(0, 76, 0, 88);
    Button* close = MakeButton(popupBody, "Close", "UI/Gallery/Close", Widgets::ButtonStyle::Primary, 240, 68);
    close->GetObject()->Transform().Place({0.5f, 1}, {240, 68});
    close->GetObject()->Transform().pivot = {0.5f, 1};
    // The same order as for the first dialog: hide, add the component, then fill in its fields.
    popupObject->SetActive(false);
    auto* popup = popupObject->AddComponent<Brindle::GlossaryPopup>();
    popup->termField = term;
    popup->definitionField = definition;
    popup->closeButton = close;
    popup->toOnTimeline = popupObject->AddComponent<Timeline>(Gallery::FadeTimeline(true, 0.25));
    popup->toOffTimeline = popupObject->AddComponent<Timeline>(Gallery::FadeTimeline(false, 0.2));
    Weak<Brindle::GlossaryPopup> weakPopup = popup;
    popupObject->GetComponent<ModalScope>()->close = [weakPopup] {
      // Goes through the popup's own request to close, so the scope does not hide the object
      // itself.
      if (weakPopup) weakPopup->RequestClose();
    };
  }

  Weak<UniversalConfirmation> exitDialog;
};

// Makes the run-wide managers the gallery needs when the run has none yet.
void EnsureManagers(Object* parent, const std::string& language) {
  // The language manager comes first because the glossary step below reads its current language
  // without a test. A manager that already exists is used as it is, and the language argument then
  // does not change it.
  if (!Brindle::LanguageManager::Instance()) {
    auto en = Gallery::MakeLanguage("en");
    auto es = Gallery::MakeLanguage("es");
    // Only "es" chooses the second language; any other value, even an empty one, starts in
    // English.
    Object::Create("LanguageManager", parent)
        ->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{en, es}, language == "es" ? es : en);
  }
  if (!Brindle::GlossaryManager::Instance()) {
    auto* glossary = Object::Create("GlossaryManager", parent)->AddComponent<Brindle::GlossaryManager>();
    // A glossary that does not load is left out, and the gallery goes on with the others. The list
    // has to be filled before one is selected from it.
    for (const char* code : {"en", "es"})
      if (auto loaded = Brindle::Glossary::Load(std::string("glossary/") + code + ".json"))
        glossary->availableGlossaries.push_back(loaded);
    glossary->SelectFor(Brindle::LanguageManager::Instance()->Current());
  }
  if (!Tessary::UIDirectory::Instance()) Object::Create("UIDirectory", parent)->AddComponent<Tessary::UIDirectory>();
  if (!Tessary::AudioManager::Instance()) Object::Create("AudioManager", parent)->AddComponent<Tessary::AudioManager>();
}

}  // namespace

// The order matters. Managers come first because the texts depend on them, and the status line
// comes before the cards, which copy its handle. The dialogs follow the cards so that they lie on
// top, and the opener comes last because it needs the finished exit dialog.
void BuildGalleryScene(Scene& scene, const std::string& language) {
  Builder b;
  b.root = scene.CreateRoot("Gallery");
  b.root->AddComponent<Canvas>();
  Object* managers = Object::Create("Managers", b.root);
  EnsureManagers(managers, language);
  managers->AddComponent<SelfVoicing>();
  Speech::SetLanguage(language == "es" ? "es" : "en");
  auto* board = managers->AddComponent<Gallery::SoundBoard>();
  board->Prepare();

  // Made before the visible content so that it lies behind all of it, with the band directly
  // above.
  Widgets::Panel(b.root, "Background", T::kBackground);
  Image* band = Widgets::Panel(b.root, "Band", T::kBackgroundTop);

  // Header: title, subtitle, and the language and exit buttons.
  Text* title = b.Say(b.root, "Title", "UI/Gallery/Title", T::kTitleSize, T::kTextOnDark);
  title->wrap = false;
  title->family = Fonts::kSerif;
  Text* subtitle = b.Say(b.root, "Subtitle", "UI/Gallery/Subtitle", T::kBodySize - 2, T::kTextOnDarkMuted);
  Object* actions = Object::Create("Actions", b.root);
  auto* actionGrid = actions->AddComponent<GridLayout>();
  actionGrid->cellHeight = 64;
  actions->AddComponent<TextFitGroup>();
  Button* languageButton = b.MakeButton(actions, "Language", "UI/Gallery/Language", Widgets::ButtonStyle::Secondary, 250);
  Button* exitButton = b.MakeButton(actions, "Exit", "UI/Gallery/Exit", Widgets::ButtonStyle::Danger, 250);
  languageButton->onClick.Subscribe([] {
    auto* languages = Brindle::LanguageManager::Instance();
    if (!languages || languages->GetAvailableLanguages().empty()) return;
    const auto& all = languages->GetAvailableLanguages();
    // Starts at 0, so a current language that is not in the list leads to the first one. With two
    // languages and the second in use, (1 + 1) % 2 gives 0 and the choice wraps round.
    size_t next = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == languages->Current()) next = (i + 1) % all.size();
    languages->ChangeLanguage(all[next]);
    // Reads the language back after the change, so speech follows what the manager really uses, or
    // English if it has none.
    Speech::SetLanguage(languages->Current() ? languages->Current()->GetLanguageCode().ToString() : "en");
  });

  // Footer: the status line and the keyboard hint.
  Text* status = b.Say(b.root, "Status", "UI/Gallery/Status/Ready", T::kSmallSize + 2, T::kTextOnDark, TextAlign::Center,
                       VerticalAlign::Middle);
  // Set before the reporter and the cards are made, since both copy this handle.
  b.status = status;
  Text* footer = b.Say(b.root, "Footer", "UI/Gallery/Footer", T::kSmallSize - 2, T::kTextOnDarkMuted, TextAlign::Center,
                       VerticalAlign::Middle);
  board->report = b.Reporter();

  b.Controls();
  b.TextCard();
  b.Motion();
  b.Sound(board);
  b.Dialogs();

  // Places the header, the cards and the footer for the canvas: three columns in landscape, the
  // text and motion cards above two columns in portrait. Runs again after every resize.
  Weak<Object> root = b.root;
  // Testing root covers the raw pointers captured beside it, as they belong to its children and
  // nothing here removes those while root lives.
  b.root->AddComponent<CanvasLayout>()->SetLayout([root, band, title, subtitle, actions, status, footer](Vec2 canvas) {
    Object* r = root.Get();
    if (!r) return;
    // A square canvas counts as landscape.
    bool portrait = canvas.y > canvas.x;
    float margin = portrait ? 48 : 64, gap = portrait ? 24 : 32;
    float headerHeight = portrait ? 236 : 180;
    // The band reaches 60 units below the header. In landscape it ends at 240 and the cards start
    // at 204, so they overlap it by 36; in portrait it ends at 296, above the cards at 320.
    band->GetObject()->Transform().TopBand(0, headerHeight + 60);
    // In landscape the right margin of 640 leaves room for the buttons, which take 516 plus a
    // margin of 64, or 580. In portrait the buttons sit lower, so the title can use the full
    // width.
    title->GetObject()->Transform().TopBand(portrait ? 40 : 36, 78, margin, portrait ? margin : 640);
    subtitle->GetObject()->Transform().TopBand(portrait ? 120 : 116, 80, margin, portrait ? margin : 640);
    // Two buttons of 250 and a gap of 16 make 516. It has to follow the button width given above.
    float actionsWidth = 2 * 250 + 16;
    if (portrait) {  // under the subtitle
      actions->Transform().Place({0, 0}, {actionsWidth, 64}, {margin, 206});
      actions->Transform().pivot = {0, 0};
    } else {  // top right
      actions->Transform().Place({1, 0}, {actionsWidth, 64}, {-margin, 48});
      actions->Transform().pivot = {1, 0};
    }
    // Measured from the bottom: the cards end at 124, the status line starts at 112 and is 40
    // high, and the footer starts at 68, which leaves 4 units between the two lines.
    status->GetObject()->Transform().TopBand(canvas.y - 112, 40, margin, margin);
    footer->GetObject()->Transform().TopBand(canvas.y - 68, 60, margin, margin);  // room for two lines

    // Moves a card to an area given from the canvas's top-left corner and gives it its place among
    // its siblings. A name that is not found is skipped.
    auto place = [r](const char* name, Rect area, int order) {
      Object* card = r->Find(name);
      if (!card) return;
      card->Transform().Place({0, 0}, area.Size(), area.Position());
      card->Transform().pivot = {0, 0};
      card->SetSiblingIndex(order);  // drawing, focus and reading order follow the screen
    };
    // The lowest place any of the four cards holds now. Numbering from it shuffles the cards
    // within their own four places, so the background stays below them and the dialogs above.
    // After a reorder the lowest place is the same, so repeated resizes do not move the group.
    int first = r->Find("Controls") ? std::min({r->Find("Controls")->SiblingIndex(), r->Find("RichText")->SiblingIndex(),
                                                r->Find("Motion")->SiblingIndex(), r->Find("Sound")->SiblingIndex()})
                                     : 0;
    float top = headerHeight + (portrait ? 84 : 24), bottom = canvas.y - 124;
    if (portrait) {
      // On a 1080 x 1920 canvas the width is 984. The text card runs from 320 to 570 and the
      // motion card from 594 to 986; the two lower cards start at 1010, are 480 wide and end at
      // 1796.
      float w = canvas.x - 2 * margin, y = top;
      place("RichText", {margin, y, w, 250}, first);
      y += 250 + gap;
      place("Motion", {margin, y, w, 392}, first + 1);
      y += 392 + gap;
      float half = (w - gap) / 2;
      place("Controls", {margin, y, half, bottom - y}, first + 2);
      place("Sound", {margin + half + gap, y, half, bottom - y}, first + 3);
    } else {
      // On a 1920 x 1080 canvas the width is (1920 - 128 - 64) / 3 = 576 and the height 956 - 204
      // = 752. The text card takes 338 of that, and the motion card the 382 left after the gap, so
      // the middle column ends level with the others.
      float w = (canvas.x - 2 * margin - 2 * gap) / 3, h = bottom - top;
      float textHeight = std::round(h * 0.45f);
      place("Controls", {margin, top, w, h}, first);
      place("RichText", {margin + w + gap, top, w, textHeight}, first + 1);
      place("Motion", {margin + w + gap, top + textHeight + gap, w, h - textHeight - gap}, first + 2);
      place("Sound", {margin + 2 * (w + gap), top, w, h}, first + 3);
    }
  });
  auto* opener = exitButton->GetObject()->AddComponent<OpenUniversalConfirmationUIButton>();
  // Read after Dialogs has set it; an earlier copy would be an empty handle.
  opener->universalConfirmation = b.exitDialog;
}

void RegisterGalleryScene(SceneManager& scenes, std::string language) {
  // Nothing is built yet: the scene is made when the manager calls this. The language is copied
  // in, so it stays available for as long as the registration does.
  scenes.Register("Gallery", [language](Scene& scene) { BuildGalleryScene(scene, language); });
}

}  // namespace Vantor
