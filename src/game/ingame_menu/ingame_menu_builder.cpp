#include "game/ingame_menu/ingame_menu_builder.h"

#include "engine/ui/modal_scope.h"
#include "engine/ui/widgets.h"
#include "game/controls/quit_to_title_ui_button.h"
#include "game/ingame_menu/ingame_menu.h"
#include "game/paper/desk_palette.h"
#include "game/paper/paper_widgets.h"
#include "game/paper/relayout.h"
#include "ui/universal_confirmation.h"
#include "ui/screens/paper_style.h"

namespace Vantor {

using namespace Engine;
namespace D = Desk;

namespace {

// The corner button: three ink bars and the word, on paper.
Button* CornerButton(Object* parent, bool portrait) {
  const Vec2 size{224, D::kTouch};
  const float margin = portrait ? D::kMarginPortrait : D::kMarginLandscape;
  Button* button = Paper::MakeButton(parent, "MenuButton", "UI/Flow/Menu/Button", Paper::ButtonLook::Quiet, size);
  button->GetObject()->Transform().Place({1, 1}, size, {-margin, -margin});
  Object* icon = Object::Create("Icon", button->GetObject());
  icon->Transform().Place({0, 0.5f}, {32, 24}, {24, 0});
  icon->Transform().pivot = {0, 0.5f};
  for (int i = 0; i < 3; ++i) {
    Image* bar = Widgets::Panel(icon, "Bar" + std::to_string(i + 1), D::kInk, 1);
    bar->raycastTarget = false;
    bar->GetObject()->Transform().Place({0, 0}, {32, 4}, {0, i * 10.0f});
    bar->GetObject()->Transform().pivot = {0, 0};
  }
  if (Text* label = Widgets::LabelOf(button->GetObject())) label->GetObject()->Transform().Stretch(64, 0, 16, 0);
  return button;
}

// The question the Title screen button asks, on paper above the menu's card.
UniversalConfirmation* QuitQuestion(Object* parent, bool portrait) {
  Object* dialog = Object::Create("QuitDialog", parent);
  dialog->Transform().Stretch();
  Tessary::Paper::Scrim(dialog, 0.4f);
  const Vec2 size = portrait ? Vec2{900, 520} : Vec2{960, 440};
  Image* card = Paper::Sheet(dialog, "Card");
  card->GetObject()->Transform().Place({0.5f, 0.5f}, size);
  card->cornerRadius = 14;
  card->GetObject()->AddComponent<Tessary::Paper::Appear>();
  Text* question = Paper::Localized(card->GetObject(), "Question", "", D::kBody, D::kInk);
  question->alignment = TextAlign::Center;
  question->verticalAlignment = VerticalAlign::Middle;
  question->GetObject()->Transform().Stretch(56, 40, 56, 88 + 80);
  const Vec2 buttonSize{portrait ? 360.0f : 380.0f, D::kTouch};
  Button* stay = Paper::MakeButton(card->GetObject(), "Stay", "UI/Flow/Quit/Stay", Paper::ButtonLook::Secondary, buttonSize);
  Button* leave = Paper::MakeButton(card->GetObject(), "Leave", "UI/Flow/Quit/Leave", Paper::ButtonLook::Primary, buttonSize);
  leave->GetObject()->GetComponent<Image>()->color = D::kOxblood;  // a way out of the game
  const float half = buttonSize.x / 2 + 12;
  stay->GetObject()->Transform().Place({0.5f, 1}, buttonSize, {-half, -48});
  leave->GetObject()->Transform().Place({0.5f, 1}, buttonSize, {half, -48});
  auto* confirm = dialog->AddComponent<UniversalConfirmation>();
  confirm->content = Paper::KeyOf(question);
  confirm->confirmText = Paper::KeyOf(Widgets::LabelOf(leave->GetObject()));
  confirm->cancelText = Paper::KeyOf(Widgets::LabelOf(stay->GetObject()));
  confirm->confirmButton = leave;
  confirm->cancelButton = stay;
  card->GetObject()->AddComponent<ModalScope>()->CloseWith(stay);
  dialog->SetActive(false);
  return confirm;
}

Object* Build(const ScreenContext& context) {
  Object* root = Object::Create("Menu", context.canvas);
  root->Transform().Stretch();
  auto* menu = root->AddComponent<InGameMenu>();
  menu->menuButton = CornerButton(root, context.portrait);

  Object* panel = Object::Create("Panel", root);
  panel->Transform().Stretch();
  Tessary::Paper::Scrim(panel, 0.55f);
  const Vec2 cardSize = context.portrait ? Vec2{880, 568} : Vec2{720, 568};  // the heading and three buttons
  Image* card = Paper::Sheet(panel, "Card");
  card->GetObject()->Transform().Place({0.5f, 0.5f}, cardSize);
  card->cornerRadius = 14;
  card->GetObject()->AddComponent<Tessary::Paper::Appear>();
  Text* heading = Paper::Localized(card->GetObject(), "Heading", "UI/Flow/Menu/Heading", D::kHeading, D::kInk, true);
  heading->bold = true;
  heading->alignment = TextAlign::Center;
  heading->GetObject()->Transform().TopBand(48, 64, 32, 32);

  const Vec2 buttonSize{cardSize.x - 200, D::kTouch};
  Button* resume = Paper::MakeButton(card->GetObject(), "Resume", "UI/Flow/Menu/Resume", Paper::ButtonLook::Primary, buttonSize);
  Button* settings = Paper::MakeButton(card->GetObject(), "Settings", "UI/Title/Settings", Paper::ButtonLook::Secondary, buttonSize);
  Button* title = Paper::MakeButton(card->GetObject(), "TitleScreen", "UI/Flow/Quit/Button", Paper::ButtonLook::Secondary, buttonSize);
  float y = 160;
  for (Button* b : {resume, settings, title}) {
    b->GetObject()->Transform().Place({0.5f, 0}, buttonSize, {0, y});
    b->GetObject()->Transform().pivot = {0.5f, 0};
    y += D::kTouch + 40;
  }
  card->GetObject()->AddComponent<ModalScope>()->CloseWith(resume);
  // Built after the card: drawn over it.
  title->GetObject()->AddComponent<QuitToTitleUIButton>()->universalConfirmation = QuitQuestion(root, context.portrait);
  menu->panel = panel;
  menu->resumeButton = resume;
  menu->settingsButton = settings;
  menu->titleScreenButton = title;
  panel->SetActive(false);
  return root;
}

}  // namespace

InGameMenu* BuildInGameMenu(const ScreenContext& context) {
  Object* root = Build(context);
  Relayout::OnCanvasChange(root, context, [](const ScreenContext& c) { return Build(c); });
  return root->GetComponent<InGameMenu>();
}

}  // namespace Vantor
