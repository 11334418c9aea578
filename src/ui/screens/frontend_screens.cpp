#include "ui/screens/frontend_screens.h"

#include "engine/render/font.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/widgets.h"
#include "ui/frontend/credits.h"
#include "ui/frontend/frontend.h"
#include "ui/frontend/loader.h"
#include "ui/frontend/splash_sequence.h"
#include "ui/frontend/titlescreen.h"
#include "ui/screens/paper_style.h"
#include "ui/ui_directory.h"

namespace Tessary {

using namespace Engine;
using namespace Paper;

namespace {

// A round seal: a brass disc with a navy ring and a star, the game's emblem.
Object* Seal(Object* parent, const std::string& name, float diameter, Vec2 offset) {
  // A corner radius of half the side turns a square panel into a disc. The ring uses the same rule
  // with 0.84 and 0.42: for a diameter of 180 it is 151.2 wide, leaving a brass rim of 14.4.
  Image* disc = Widgets::Panel(parent, name, kBrass, diameter / 2);
  Place(disc->GetObject(), {diameter, diameter}, offset);
  // Decoration takes no raycasts, so a tap on the seal reaches whatever lies behind it.
  disc->raycastTarget = false;
  Image* ring = Widgets::Panel(disc->GetObject(), "Ring", kNavy, diameter * 0.42f);
  Place(ring->GetObject(), {diameter * 0.84f, diameter * 0.84f}, {0, 0});
  ring->raycastTarget = false;
  Text* star = Widgets::Label(ring->GetObject(), "Star", "\u2605", diameter * 0.46f, kBrass, TextAlign::Center,
                              VerticalAlign::Middle);
  star->wrap = false;
  return disc->GetObject();
}

// A domed government building in silhouette, its base centred at base, drawn from simple shapes.
void Capitol(Object* parent, Vec2 base, float k) {
  const Color ink = Color::Hex(0x1B2A41);
  const Color window = Color::Hex(0x3B5680);
  // Scales a part's size, corner radius and distance from base by k, while base itself stays put.
  // With k = 0.8 the hall becomes 656 by 80 and its centre lies 36 above the base.
  auto block = [&](const std::string& name, Vec2 size, Vec2 centre, Color color, float radius = 0) {
    Image* image = Widgets::Panel(parent, name, color, radius * k);
    image->raycastTarget = false;
    Place(image->GetObject(), {size.x * k, size.y * k}, {base.x + centre.x * k, base.y + centre.y * k});
    return image;
  };
  // The dome is a full circle reaching from -375 to -125. The drum and attic, made later in the
  // same colour, cover its lower part, so just the upper curve shows.
  block("CapitolDome", {250, 250}, {0, -250}, ink, 125);
  block("CapitolLantern", {34, 70}, {0, -390}, ink, 6);
  block("CapitolMast", {6, 50}, {0, -440}, ink);
  block("CapitolDrum", {300, 70}, {0, -165}, ink);
  block("CapitolAttic", {520, 50}, {0, -115}, ink);
  block("CapitolHall", {820, 100}, {0, -45}, ink);
  // Fourteen windows in steps of 54 run from -351 to -351 + 13 * 54 = 351, which keeps the row
  // centred on the building.
  for (int i = 0; i < 14; ++i)  // lit windows between the columns
    block("CapitolWindow" + std::to_string(i), {22, 56}, {-351.0f + i * 54.0f, -45}, window, 3);
  block("CapitolSteps", {900, 16}, {0, 4}, ink);
}

SplashSequence* BuildSplash(const ScreenCanvas& where) {
  Object* root = ScreenRoot(where.canvas, "Splash");
  auto* splash = root->AddComponent<SplashSequence>();
  splash->m_id = "Splash";
  // This group covers the whole splash, while the cards below get groups of their own, so the
  // screen and a single card can be faded independently.
  splash->mainGroup = root->AddComponent<CanvasGroup>();
  Image* background = Widgets::Panel(root, "Background", kParchment);
  // The background receives the taps for the whole screen and carries the skip area, which needs
  // the pointer back to the splash to act on them.
  background->raycastTarget = true;
  background->GetObject()->AddComponent<SplashSkipArea>()->splash = splash;
  // Each card: the authored emblem picture (a seal drawn from shapes until it exists) and its line.
  const char* cards[][3] = {{"Studio", "UI/Title/Splash/Studio", "splash/studio"},
                            {"Sponsor", "UI/Title/Splash/Sponsor", "splash/organisation"}};
  for (auto& card : cards) {
    Object* group = Object::Create(card[0], root);
    group->Transform().Stretch();
    // Groups are added in the order of the cards table, so that table sets the order the sequence
    // receives.
    splash->groups.push_back(group->AddComponent<CanvasGroup>());
    bool pictured = CanvasPicture(group, "Picture", card[2], where.portrait, false) != nullptr;
    if (!pictured) Seal(group, "Seal", 180, {0, -110});
    Text* line = Say(group, "Line", card[1], kHeading, kInk, TextAlign::Center);
    line->family = std::string(Fonts::kSerif);
    line->wrap = true;
    // A picture needs the line lower, at 250. With the seal, which spans -200 to -20, the line
    // sits at 110 and its box starts at 30, leaving 50 between them.
    Place(line->GetObject(), {where.portrait ? 900.0f : 1400.0f, 160}, {0, pictured ? 250.0f : 110.0f});
    // Cards start inactive because they occupy the same place; showing them is left to the
    // sequence.
    group->SetActive(false);
  }
  return splash;
}

// The title's night scene: the authored picture, or the sky, the building and the desk drawn from
// shapes until it exists.
void TitleBackdrop(Object* root, bool portrait) {
  Image* sky = Widgets::Panel(root, "Sky", kNavy);
  sky->raycastTarget = true;
  if (!CanvasPicture(root, "Scene", "title/whole", portrait, true)) {  // the night scene, drawn from shapes until its picture exists
    Image* glow = Widgets::Panel(root, "Horizon", Color::Hex(0x2E4A73));
    glow->GetObject()->Transform().Stretch(0, portrait ? 1000.0f : 560.0f, 0, 0);
    glow->raycastTarget = false;
    Image* desk = Widgets::Panel(root, "Desk", Color::Hex(0x6B4A2E));
    desk->GetObject()->Transform().Stretch(0, portrait ? 1690.0f : 880.0f, 0, 0);
    desk->raycastTarget = false;
    // On the desk: a dossier with a memo on it, and a pencil.
    float folderX = portrait ? 0.0f : 300.0f, folderWidth = portrait ? 720.0f : 900.0f;
    Image* tab = Widgets::Panel(desk->GetObject(), "FolderTab", Color::Hex(0xD9BF86), 8);
    Place(tab->GetObject(), {200, 40}, {folderX - folderWidth / 2 + 130, 20}, {0.5f, 0});
    tab->raycastTarget = false;
    Image* folder = Widgets::Panel(desk->GetObject(), "Folder", kManila, 8);
    Place(folder->GetObject(), {folderWidth, 120}, {folderX, 40}, {0.5f, 0});
    folder->raycastTarget = false;
    Image* memo = Widgets::Panel(folder->GetObject(), "Memo", kPaper, 4);
    Place(memo->GetObject(), {folderWidth - 160, 90}, {30, 24}, {0.5f, 0});
    memo->raycastTarget = false;
    for (int line = 0; line < 3; ++line) {
      Image* rule = Widgets::Panel(memo->GetObject(), "Line" + std::to_string(line), Color::Hex(0x1B2A41, 0.25f), 2);
      Place(rule->GetObject(), {folderWidth - 460.0f - line * 90.0f, 6}, {-110.0f - line * 45.0f, 22.0f + line * 20.0f}, {0.5f, 0});
      rule->raycastTarget = false;
    }
    Image* stamp = Widgets::Panel(memo->GetObject(), "Stamp", Color::Hex(0x8C2F39, 0.0f), 6);
    stamp->outlineColor = Color::Hex(0x8C2F39, 0.85f);
    stamp->outlineWidth = 4;
    Place(stamp->GetObject(), {130, 56}, {folderWidth / 2 - 170, 16}, {0.5f, 0});
    stamp->raycastTarget = false;
    Image* pencil = Widgets::Panel(desk->GetObject(), "Pencil", Color::Hex(0xE0B04A), 4);
    Place(pencil->GetObject(), {360, 16}, {portrait ? 240.0f : -560.0f, portrait ? 185.0f : 150.0f}, {0.5f, 0});
    pencil->raycastTarget = false;
    Image* tip = Widgets::Panel(pencil->GetObject(), "Tip", Color::Hex(0x1B2A41), 4);
    Place(tip->GetObject(), {24, 16}, {-168, 0});
    tip->raycastTarget = false;
    const float landscapeStars[][2] = {{-820, -470}, {-600, -390}, {-120, -460}, {150, -480}, {420, -400}, {760, -460}, {880, -330}, {60, -360}};
    const float portraitStars[][2] = {{-460, -900}, {-440, -690}, {420, -860}, {460, -640}, {-400, -330}, {430, -280}, {-250, -930}, {300, -380}};
    int i = 0;
    for (auto& star : portrait ? portraitStars : landscapeStars) {
      Image* dot = Widgets::Panel(root, "Star" + std::to_string(i++), Color::Hex(0xF3EBDD, 0.8f), 4);
      Place(dot->GetObject(), {8, 8}, {star[0], star[1]});
      dot->raycastTarget = false;
    }
    Capitol(root, portrait ? Vec2{0, 140} : Vec2{140, 340}, portrait ? 0.95f : 0.8f);
  }
}

Titlescreen* BuildTitle(const ScreenCanvas& where) {
  bool portrait = where.portrait;
  Object* root = ScreenRoot(where.canvas, "Titlescreen");
  auto* title = root->AddComponent<Titlescreen>();
  title->m_id = "Titlescreen";

  TitleBackdrop(root, portrait);

  // The title across the sky, the menu on a paper card beside the building (below it in portrait).
  Vec2 heading = portrait ? Vec2{0, -700} : Vec2{0, -390};
  Text* name = Say(root, "GameTitle", "UI/Title/GameTitle", 72, kPaper, TextAlign::Center);
  name->bold = true;
  name->family = std::string(Fonts::kSerif);
  Place(name->GetObject(), {portrait ? 960.0f : 1500.0f, portrait ? 200.0f : 110.0f}, heading);
  // The wordmark: the name over a brass rule broken by a star, the line under it.
  Object* wordmark = Object::Create("Wordmark", root);
  Place(wordmark, {620, 40}, {heading.x, heading.y + (portrait ? 142.0f : 78.0f)});
  for (float side : {-1.0f, 1.0f}) {
    Image* rule = Widgets::Panel(wordmark, side < 0 ? "RuleLeft" : "RuleRight", kBrass, 2);
    Place(rule->GetObject(), {250, 4}, {side * 165, 0});
    rule->raycastTarget = false;
  }
  Text* star = Widgets::Label(wordmark, "Star", "\u2605", 36, kBrass, TextAlign::Center, VerticalAlign::Middle);
  star->wrap = false;
  Place(star->GetObject(), {60, 40}, {0, 0});
  Text* tagline = Say(root, "Tagline", "UI/Title/Tagline", kBody + 2, kParchment, TextAlign::Center);
  Place(tagline->GetObject(), {portrait ? 900.0f : 1400.0f, 90}, {heading.x, heading.y + (portrait ? 206.0f : 130.0f)});

  Vec2 menuAt = portrait ? Vec2{0, 430} : Vec2{-600, 110};
  Image* menu = Card(root, "Menu", {540, 540}, menuAt);
  Object* m = menu->GetObject();
  Image* band = Widgets::Panel(m, "Band", kBrass, 0);
  band->GetObject()->Transform().anchorMin = {0, 0};
  band->GetObject()->Transform().anchorMax = {1, 0};
  band->GetObject()->Transform().pivot = {0.5f, 0};
  band->GetObject()->Transform().sizeDelta = {-28, 10};
  band->GetObject()->Transform().anchoredPosition = {0, 24};
  band->GetObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  // The buttons stack from the top in this order; the card fits them, so a hidden continue leaves no gap.
  Button* cont = Action(m, "Continue", "UI/Title/Continue", Kind::Primary, {480, kTarget});
  Button* newGame = Action(m, "NewGame", "UI/Title/NewGame", Kind::Primary, {480, kTarget});
  Button* settings = Action(m, "Settings", "UI/Title/Settings", Kind::Secondary, {480, kTarget});
  Button* credits = Action(m, "Credits", "UI/Title/Credits", Kind::Secondary, {480, kTarget});
  auto* stack = m->AddComponent<StackLayout>();
  stack->spacing = 20;
  stack->paddingTop = 72;
  stack->paddingBottom = 48;
  stack->paddingLeft = stack->paddingRight = 30;
  stack->fitContent = true;
  title->newButton = newGame;
  title->continueButton = cont;
  title->creditsButton = credits;
  // The settings panel lives in the core scene; the title opens it through the directory.
  struct OpenSettings : Component {
    Subscription click;
  };
  auto* opener = settings->GetObject()->AddComponent<OpenSettings>();
  opener->click = settings->onClick.Scoped([] {
    if (auto* directory = UIDirectory::Instance(); directory && directory->Exists("Settings"))
      if (auto* panel = directory->Get("Settings")) panel->Open();
  });

  Object* popup = Object::Create("ConfirmNewGame", root);
  popup->Transform().Stretch();
  Scrim(popup);
  Image* card = Card(popup, "Card", portrait ? Vec2{940, 620} : Vec2{1000, 500});
  card->GetObject()->AddComponent<Appear>();
  Object* c = card->GetObject();
  Text* question = Say(c, "Question", "UI/Title/ConfirmNewGame", kBody + 4, kInk, TextAlign::Center);
  Place(question->GetObject(), {portrait ? 840.0f : 880.0f, 200}, {0, portrait ? -150.0f : -90.0f});
  Button* confirm = Action(c, "Confirm", "UI/Title/ConfirmNewGame/Yes", Kind::Danger, {380, kTarget});
  Button* cancel = Action(c, "Cancel", "UI/Title/ConfirmNewGame/No", Kind::Secondary, {380, kTarget});
  Row({cancel->GetObject(), confirm->GetObject()}, {380, kTarget}, {0, portrait ? 150.0f : 130.0f}, portrait);
  title->confirmationPopup = popup;
  title->newConfirmButton = confirm;
  title->newCancelButton = cancel;
  popup->SetActive(false);
  return title;
}

Credits* BuildCredits(const ScreenCanvas& where) {
  bool portrait = where.portrait;
  Object* root = ScreenRoot(where.canvas, "Credits");
  auto* credits = root->AddComponent<Credits>();
  credits->m_id = "Credits";
  Scrim(root, 0.85f);
  Vec2 size = portrait ? Vec2{960, 1600} : Vec2{1200, 940};
  Image* paper = Card(root, "Document", size);
  paper->GetObject()->AddComponent<Appear>();
  Object* d = paper->GetObject();
  Text* heading = Say(d, "Heading", "UI/Title/Credits", kHeading + 8, kInk, TextAlign::Center);
  heading->bold = true;
  heading->family = std::string(Fonts::kSerif);
  Place(heading->GetObject(), {size.x - 96, 90}, {0, -size.y / 2 + 80});

  ScrollRect* view = Widgets::MakeScrollView(d, "Roll");
  view->GetObject()->GetComponent<Image>()->color = kParchment;
  Place(view->GetObject(), {size.x - 128, size.y - 300}, {0, 10});
  Object* content = view->content.Get();
  auto* stack = content->GetComponent<StackLayout>();
  if (stack) {
    stack->spacing = 28;
    stack->paddingTop = 40;
  }
  Object* person = Object::Create("Person", content);
  person->Transform().sizeDelta = {0, 96};
  Text* personName = Widgets::Label(person, "Name", "", kBody + 4, kInk, TextAlign::Center, VerticalAlign::Top);
  personName->bold = true;
  Text* personTitle = Widgets::Label(person, "Title", "", kBody - 2, kSlate, TextAlign::Center, VerticalAlign::Bottom);
  (void)personTitle;
  Object* organization = Object::Create("Organization", content);
  organization->Transform().sizeDelta = {0, 64};
  Text* orgName = Widgets::Label(organization, "Name", "", kHeading - 8, kNavy, TextAlign::Center, VerticalAlign::Middle);
  orgName->bold = true;
  Object* logos = Object::Create("Logos", content);
  logos->Transform().sizeDelta = {0, 200};
  Seal(logos, "Seal", 150, {0, 0});
  Object* spacer = Object::Create("FooterSpacer", content);
  spacer->Transform().sizeDelta = {0, size.y - 300};
  credits->personTemplate = person;
  credits->organizationTemplate = organization;
  credits->companyLogos = {logos};
  credits->footerSpacer = spacer;
  credits->creditList = {
      {"Brindle Studio", ""},
      {"UI/Title/Credits/Team", "UI/Title/Credits/Role/Design"},
      {"UI/Title/Credits/Team", "UI/Title/Credits/Role/Programming"},
      {"UI/Title/Credits/Team", "UI/Title/Credits/Role/Art"},
      {"UI/Title/Credits/Team", "UI/Title/Credits/Role/Voice"},
      {"Tessary Foundation", ""},
      {"UI/Title/Credits/Advisers", "UI/Title/Credits/Role/History"},
      {"UI/Title/Credits/Teachers", "UI/Title/Credits/Role/Testing"},
      // Every library and typeface the game ships with, and its licence.
      {"UI/Title/Credits/Software", ""},
      {"SDL2, SDL2_image, SDL2_mixer, SDL2_ttf", "UI/Title/Credits/License/Zlib"},
      {"FreeType", "UI/Title/Credits/License/FreeType"},
      {"HarfBuzz", "UI/Title/Credits/License/MIT"},
      {"libpng", "UI/Title/Credits/License/Libpng"},
      {"zlib", "UI/Title/Credits/License/Zlib"},
      {"libcurl", "UI/Title/Credits/License/Curl"},
      {"OpenSSL", "UI/Title/Credits/License/Apache"},
      {"JSON for Modern C++ (nlohmann)", "UI/Title/Credits/License/MIT"},
      {"libsecret", "UI/Title/Credits/License/LGPL"},
      {"eSpeak NG", "UI/Title/Credits/License/GPL"},
      {"FluidR3_GM sound font", "UI/Title/Credits/License/MIT"},  // the instruments of the music
      {"UI/Title/Credits/Typefaces", ""},
      {"DejaVu Sans, DejaVu Serif, DejaVu Sans Mono", "UI/Title/Credits/License/DejaVu"},
  };
  auto* scroll = view->GetObject()->AddComponent<AutoScrollRect>();
  scroll->m_Content = content;
  scroll->m_ScrollRect = view;
  scroll->m_ScrollSpeed = 60;

  Button* close = Action(d, "Close", "UI/Title/Credits/Close", Kind::Primary, {360, kTarget});
  Place(close->GetObject(), {360, kTarget}, {0, size.y / 2 - 90});
  credits->closeButton = close;
  return credits;
}

}  // namespace

void BuildTitleBackdrop(Engine::Object* parent, bool portrait) { TitleBackdrop(parent, portrait); }

Loader* BuildLoader(const ScreenCanvas& where) {
  Object* root = ScreenRoot(where.canvas, "Loader");
  auto* loader = root->AddComponent<Loader>();
  loader->m_id = "Loader";
  loader->group = root->AddComponent<CanvasGroup>();
  Image* veil = Widgets::Panel(root, "Veil", kNavy);
  // The veil takes the clicks over the whole screen, so nothing under the loader can be pressed
  // while it is up.
  veil->raycastTarget = true;
  Seal(root, "Seal", 120, {0, -220});
  Text* caption = Say(root, "Caption", "Core/Loading/Loading", kHeading - 4, kPaper, TextAlign::Center);
  Place(caption->GetObject(), {where.portrait ? 960.0f : 1200.0f, 80}, {0, -80});
  // The loader gets the LocalizedText and not the Text, so it can change the message by key; the
  // hint below is handed over the same way.
  loader->message = caption->GetObject()->GetComponent<Brindle::LocalizedText>();
  float barWidth = where.portrait ? 840.0f : 900.0f;
  Image* track = Widgets::Panel(root, "Track", Color::Hex(0xF3EBDD, 0.22f), 12);
  Place(track->GetObject(), {barWidth, 24}, {0, 20});
  Image* fill = Widgets::Panel(track->GetObject(), "Fill", kBrass, 12);
  // The bar grows by the filled share of the image and not by resizing it. It starts at 0 to agree
  // with the percent label's initial text.
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0;
  loader->progressBar = fill;
  Text* percent = Widgets::Label(root, "Percent", "0%", kBody, kParchment, TextAlign::Center, VerticalAlign::Middle);
  Place(percent->GetObject(), {300, 60}, {0, 80});
  loader->progressPercent = percent;
  // The first hint is also the first entry of loadingMessages, so a proper line is on show before
  // the loader picks one.
  Text* hint = Say(root, "Hint", "UI/Title/LoadingHint/1", kBody - 2, Color::Hex(0xF3EBDD, 0.85f), TextAlign::Center);
  hint->italic = true;
  Place(hint->GetObject(), {where.portrait ? 900.0f : 1300.0f, 140}, {0, 220});
  loader->hint = hint->GetObject()->GetComponent<Brindle::LocalizedText>();
  loader->loadingMessages = {"UI/Title/LoadingHint/1", "UI/Title/LoadingHint/2", "UI/Title/LoadingHint/3"};
  return loader;
}

FrontEndScreens BuildFrontEnd(const ScreenCanvas& where) {
  FrontEndScreens screens;
  screens.title = BuildTitle(where);
  screens.credits = BuildCredits(where);
  screens.splash = BuildSplash(where);  // drawn last: it covers the title until its cards are done
  // The controller gets a plain object of its own under the canvas and is created after the three
  // screens.
  Object* controller = Object::Create("Frontend", where.canvas);
  screens.frontend = controller->AddComponent<Frontend>();
  return screens;
}

}  // namespace Tessary
