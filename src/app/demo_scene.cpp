/*
 * Builds the demo screen from shared widgets, with its texts read from the language's string
 * table. BuildDemoRoot lays out the title, footer and three cards, which Builder fills: side by
 * side in landscape, stacked in portrait. It also leaves a Relayout component on the root, which
 * watches the canvas and, when the orientation flips, destroys the root and calls BuildDemoRoot
 * again. Handlers that outlive the building code hold weak references to the labels they write to.
 */
#include "app/demo_scene.h"

#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "content/string_table_file.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/theme.h"
#include "engine/ui/widgets.h"

namespace Vantor::App {

namespace {

using namespace Engine;
namespace T = Engine::Theme;

// The demo's texts: "UI/Demo/<Key>" of the language's string table.
const StringTableFile& Texts(bool es) {
  // Each language is read once and kept for the life of the program. Returned references stay
  // valid when the other language is added, because a std::map does not move its elements.
  static std::map<bool, StringTableFile> tables;
  auto found = tables.find(es);
  if (found != tables.end()) return found->second;
  // The entry exists before the file is read, so a missing file leaves an empty table that is
  // cached as well.
  StringTableFile& table = tables[es];
  std::string file = std::string("strings/") + (es ? "es" : "en") + ".json";
  ContentProblems problems;
  if (auto text = Files::ReadAllText(Files::ReadOnlyDataPath() / file)) {
    // With exceptions turned off, malformed JSON gives a discarded value, which is passed on to
    // ParseStringTable instead of ending the program.
    auto document = nlohmann::json::parse(*text, nullptr, false);
    ParseStringTable(document, file, table, problems);
  }
  for (const auto& problem : problems) Log::Warning(problem.ToString());
  return table;
}

// Reports which link of a rich text was tapped.
class LinkReporter : public Component, public IPointerClickHandler {
 public:
  // Weak, because the status label is a separate object and may be destroyed before this
  // component.
  Weak<Text> status;
  std::string prefix;
  void OnPointerClick(const PointerEvent& event) override {
    auto* text = GetComponent<Text>();
    if (!text) return;
    // A tap beside the links finds no id and leaves the status text as it was.
    if (auto id = text->FindLinkAt(event.position); id && status) status->SetText(prefix + "<b>" + *id + "</b>");
  }
};

struct Builder {
  bool es;
  // Capitalises the first letter to form the table key: "briefing" looks up "UI/Demo/Briefing".
  // The key must not be empty, since substr(1) would throw. The cast to unsigned char is needed
  // because toupper is undefined for negative values.
  std::string Say(const std::string& key) const {
    return Texts(es).Get("UI/Demo/" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])))) +
                         key.substr(1));
  }

  // A card holding a vertical stack of rows.
  Object* Card(Object* parent, const std::string& name, Rect area, const std::string& heading) {
    Image* card = Widgets::Card(parent, name);
    // With anchor and pivot both at {0, 0}, area's position is the offset of the card's own corner
    // from its parent's, not of its centre.
    card->GetObject()->Transform().Place({0, 0}, area.Size(), area.Position());
    card->GetObject()->Transform().pivot = {0, 0};
    Object* body = Object::Create("Body", card->GetObject());
    body->Transform().Stretch();
    auto* stack = body->AddComponent<StackLayout>();
    // These two paddings of 36 are the 72 that the cards subtract from their width to get inner;
    // change them together.
    stack->paddingLeft = stack->paddingRight = 36;
    stack->paddingTop = 32;
    stack->spacing = 18;
    Text* title = Widgets::Label(body, "Heading", heading, T::kHeadingSize, T::kText);
    title->bold = true;
    title->GetObject()->Transform().sizeDelta.y = 46;
    return body;
  }

  // Sets the row's height from the text wrapped at width, rounded up with 4 to spare: a preferred
  // height of 50.3 gives 55. So width must be the card's real inner width, or long texts get the
  // wrong height.
  Text* Row(Object* body, const std::string& name, const std::string& text, float size, Color color, float width) {
    Text* label = Widgets::Label(body, name, text, size, color);
    label->GetObject()->Transform().sizeDelta.y = std::ceil(label->PreferredSize(width).y) + 4;
    return label;
  }


  // Returns the card, not its body, so that the portrait layout can move and resize it afterwards.
  // The area's height may be 0 at this point, as only the width is used for the rows.
  Object* BriefingCard(Object* root, Rect area) {
    float inner = area.width - 72;
    Object* body = Card(root, "Briefing", area, Say("briefing"));
    Text* story = Row(body, "Story", Say("story"), T::kBodySize, T::kText, inner);
    story->raycastTarget = true;  // taps find the link under them
    Text* status = Row(body, "Status", Say("status"), T::kSmallSize + 2, T::kTextMuted, inner);
    auto* reporter = story->GetObject()->AddComponent<LinkReporter>();
    reporter->status = status;
    reporter->prefix = Say("link");
    Row(body, "LoadingLabel", Say("loading"), T::kSmallSize, T::kTextMuted, inner);
    Image* track = Widgets::Panel(body, "Progress", T::kSurfaceMuted, 8);
    track->GetObject()->Transform().sizeDelta.y = 16;
    Image* fill = Widgets::Panel(track->GetObject(), "Fill", T::kPrimary, 8);
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.65f;
    Object* buttons = Widgets::Strip(body, "Buttons", T::kControlHeight, 16);
    // Three buttons share the strip with two gaps of 16: an inner width of 512 gives 160 each.
    float w = (inner - 32) / 3;
    auto add = [&](const char* name, const std::string& key, Widgets::ButtonStyle style) {
      Button* b = Widgets::MakeButton(buttons, name, Say(key), style);
      b->GetObject()->Transform().sizeDelta.x = w;
      // The click handler runs long after this function has returned, so it takes copies of the
      // weak label and the finished text, while add itself may capture by reference.
      Weak<Text> out = status;
      std::string said = Say("pressed") + Say(key);
      b->onClick.Subscribe([out, said] {
        if (out) out->SetText(said);
      });
      return b;
    };
    add("Continue", "continue", Widgets::ButtonStyle::Primary);
    add("Back", "back", Widgets::ButtonStyle::Secondary);
    add("Locked", "locked", Widgets::ButtonStyle::Secondary)->interactable = false;
    return body->Parent();
  }

  Object* SettingsCard(Object* root, Rect area) {
    float inner = area.width - 72;
    Object* body = Card(root, "Settings", area, Say("settings"));
    Widgets::MakeCheckbox(body, "Subtitles", Say("subtitles"), true);
    Widgets::MakeCheckbox(body, "GlossaryLinks", Say("glossary"), true);
    Row(body, "LanguageLabel", Say("language"), T::kSmallSize, T::kTextMuted, inner);
    Object* languages = Widgets::Strip(body, "Languages", 56, 24);
    auto* group = languages->AddComponent<ToggleGroup>();
    Toggle* english = Widgets::MakeCheckbox(languages, "English", "English", !es);
    Toggle* spanish = Widgets::MakeCheckbox(languages, "Spanish", "Español", es);
    for (Toggle* t : {english, spanish}) {
      // Two toggles and the strip's gap of 24 fill the row: 512 gives 244 each.
      t->GetObject()->Transform().sizeDelta.x = (inner - 24) / 2;
      // Relies on MakeCheckbox naming its parts "Box" and "Box/Check"; the result of Find is used
      // without a null check, so a renamed part would crash here.
      if (auto* box = t->GetObject()->Find("Box")->GetComponent<Image>()) box->cornerRadius = 22;  // round: one of a group
      if (auto* check = t->GetObject()->Find("Box/Check")->GetComponent<Image>()) check->cornerRadius = 22;
      t->SetGroup(group);
    }
    Text* musicLabel = Row(body, "MusicLabel", Say("music") + "  <b>70%</b>", T::kSmallSize, T::kTextMuted, inner);
    // The starting 70 repeats the "70%" written into the label above. The handler is attached only
    // after the slider has its value, so nothing else would bring the two into line.
    Slider* music = Widgets::MakeSlider(body, "Music", 0, 100, 70);
    music->wholeNumbers = true;
    music->GetObject()->Transform().sizeDelta.y = 48;
    Weak<Text> label = musicLabel;
    std::string name = Say("music");
    music->onValueChanged.Subscribe([label, name](float v) {
      if (label) label->SetText(name + "  <b>" + std::to_string(static_cast<int>(v)) + "%</b>");
    });
    // A greyed-out group: a canvas group fades it and turns its input off.
    Image* offline = Widgets::Panel(body, "Offline", T::kSurfaceMuted, T::kControlRadius);
    offline->GetObject()->Transform().sizeDelta.y = 88;
    auto* fade = offline->GetObject()->AddComponent<CanvasGroup>();
    fade->alpha = 0.55f;
    fade->interactable = false;
    Text* note = Widgets::Label(offline->GetObject(), "Note", Say("offline"), T::kSmallSize, T::kText, TextAlign::Left,
                                VerticalAlign::Middle);
    // The 210 kept free on the right holds the button, 180 wide and 20 from the edge, and leaves
    // 10 between it and the note.
    note->GetObject()->Transform().Stretch(20, 0, 210, 0);
    Button* sync = Widgets::MakeButton(offline->GetObject(), "Sync", Say("sync"), Widgets::ButtonStyle::Secondary);
    sync->GetObject()->Transform().Place({1, 0.5f}, {180, 60}, {-20, 0});
    // Puts the pivot on the button's right edge, so the -20 is measured from that edge to the
    // panel's.
    sync->GetObject()->Transform().pivot = {1, 0.5f};
    return body->Parent();
  }

  Object* ContactsCard(Object* root, Rect area) {
    Object* body = Card(root, "Contacts", area, Say("contacts"));
    ScrollRect* list = Widgets::MakeScrollView(body, "List");
    // The height of everything but the list: top padding 32, heading 46 and its gap 18, two input
    // fields with a gap each, and 32 at the bottom. It copies the numbers in Card, so a change of
    // padding, spacing or heading height there has to be made here too.
    float fixed = 32 + 46 + 18 + (T::kControlHeight + 18) * 2 + 32;
    // The list takes what is left, but at least 140, about two rows of 64, even when the area is
    // too short for that.
    list->GetObject()->Transform().sizeDelta.y = std::max(140.0f, area.height - fixed - 18);
    static const char* kPeople[][3] = {
        {"Ada Whitfield", "Economist", "Economista"},       {"Tomás Ruiz", "Diplomat", "Diplomático"},
        {"June Okafor", "Journalist", "Periodista"},        {"Marta Ibáñez", "Historian", "Historiadora"},
        {"Leo Brandt", "General", "General"},               {"Nuria Castaño", "Senator", "Senadora"},
        {"Sam Patel", "Scientist", "Científico"},           {"Iris Moreau", "Ambassador", "Embajadora"},
        {"Óscar Peña", "Union leader", "Líder sindical"},   {"Grace Lin", "Lawyer", "Abogada"},
    };
    Object* content = list->content.Get();
    int index = 0;
    for (auto& person : kPeople) {
      // Columns 1 and 2 hold the English and Spanish job titles, so a new entry needs both.
      std::string label = std::string("<b>") + person[0] + "</b>  <color=#5B6B7F>" + (es ? person[2] : person[1]) + "</color>";
      Button* row = Widgets::MakeButton(content, "Contact" + std::to_string(++index), label, Widgets::ButtonStyle::Secondary);
      row->GetObject()->Transform().sizeDelta.y = 64;
      row->GetObject()->GetComponent<Image>()->color = T::kSurface;
      if (Text* text = Widgets::LabelOf(row->GetObject())) {
        text->alignment = TextAlign::Left;
        text->bold = false;
        text->GetObject()->Transform().Stretch(20, 0, 20, 0);
      }
    }
    Widgets::MakeInputField(body, "Name", Say("name"));
    Widgets::MakeInputField(body, "Password", Say("password"), true);
    return body->Parent();
  }
};

// Declared ahead because Relayout calls it and it in turn adds a Relayout to each root it builds.
void BuildDemoRoot(Scene& scene, const std::string& language);

// Builds the screen again when the window turns between landscape and portrait.
class Relayout : public Component {
 public:
  std::string language;
  bool portrait = false;
  void Update() override {
    Vec2 canvas = Display::CanvasSize();
    // Only a change of orientation counts; resizing within one orientation keeps the current
    // layout, and a square canvas is landscape.
    if ((canvas.y > canvas.x) == portrait || !GetObject()->GetScene()) return;
    Scene& scene = *GetObject()->GetScene();
    // The scene is fetched before this call, but language is still read after it, so Destroy must
    // leave the component in memory until Update returns. The new screen starts from its defaults:
    // typed text and slider positions are not carried over.
    Object::Destroy(GetObject());
    BuildDemoRoot(scene, language);
  }
};

void BuildDemoRoot(Scene& scene, const std::string& language) {
  // Any language other than "es" is shown in English.
  Builder b{language == "es"};
  Object* root = scene.CreateRoot("Demo");
  root->AddComponent<Canvas>();
  Widgets::Panel(root, "Background", T::kBackground);
  Image* band = Widgets::Panel(root, "Band", T::kBackgroundTop);
  band->GetObject()->Transform().TopBand(0, 300);

  Vec2 canvas = Display::CanvasSize();
  bool portrait = canvas.y > canvas.x;
  float margin = portrait ? 48 : 96;
  Text* title = Widgets::Label(root, "Title", b.Say("title"), T::kTitleSize, T::kTextOnDark);
  title->GetObject()->Transform().TopBand(portrait ? 60 : 52, 72, margin, margin);
  Text* subtitle = Widgets::Label(root, "Subtitle", b.Say("subtitle"), T::kBodySize, T::kTextOnDarkMuted);
  subtitle->GetObject()->Transform().TopBand(portrait ? 140 : 128, 80, margin, margin);
  Text* footer = Widgets::Label(root, "Footer", b.Say("footer"), T::kSmallSize, T::kTextOnDarkMuted, TextAlign::Center,
                                VerticalAlign::Middle);
  footer->GetObject()->Transform().TopBand(canvas.y - (portrait ? 72 : 84), 60, margin, margin);

  // The cards start just below the subtitle, which ends at 220 in portrait and 208 in landscape,
  // and stop above the footer band. On a canvas 1080 high the landscape cards run from 216 to 980
  // and the footer begins at 996.
  float top = portrait ? 226 : 216, bottom = canvas.y - (portrait ? 84 : 100), gap = portrait ? 28 : 40;
  if (portrait) {
    // Stacked cards, each as tall as its rows; the contact list takes the height left over.
    float w = canvas.x - 2 * margin, y = top;
    // Both cards are built first, at the same place and with height 0, because their heights are
    // known only once their rows exist.
    for (auto* card : {b.BriefingCard(root, {margin, y, w, 0}), b.SettingsCard(root, {margin, y, w, 0})}) {
      auto* stack = card->Find("Body")->GetComponent<StackLayout>();
      // Arranges the rows now, so that Extent already covers them when the card is sized and the
      // next one placed.
      stack->Arrange();
      card->Transform().anchoredPosition.y = y;
      card->Transform().sizeDelta.y = stack->Extent() + 16;
      // With an extent of 500 the first card is 516 high and the second starts at 226 + 516 + 28 =
      // 770.
      y += stack->Extent() + 16 + gap;
    }
    b.ContactsCard(root, {margin, y, w, bottom - y});
  } else {
    // Three columns and two gaps fill the width between the margins: a canvas 1920 wide gives
    // (1920 - 192 - 80) / 3, about 549 each.
    float w = (canvas.x - 2 * margin - 2 * gap) / 3, h = bottom - top;
    b.BriefingCard(root, {margin, top, w, h});
    b.SettingsCard(root, {margin + w + gap, top, w, h});
    b.ContactsCard(root, {margin + 2 * (w + gap), top, w, h});
  }
  auto* relayout = root->AddComponent<Relayout>();
  relayout->language = language;
  // Must be the value this layout was built with; if it differed from the canvas, Relayout would
  // rebuild the screen at its next update.
  relayout->portrait = portrait;
}

}  // namespace

void BuildDemoScene(Scene& scene, const std::string& language) { BuildDemoRoot(scene, language); }

}  // namespace Vantor::App
