#include "engine/render/font.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/widgets.h"
#include "text_audio/localized_text.h"
#include "ui/dialogs/disconnected_ui.h"
#include "ui/dialogs/local_save_notice.h"
#include "ui/dialogs/login_mobile.h"
#include "ui/dialogs/resolve_save_conflict_ui.h"
#include "ui/screens/frontend_screens.h"
#include "ui/screens/paper_style.h"

namespace Tessary {

using namespace Engine;
using namespace Paper;

namespace {

// The frame every dialog shares: a scrim, and a paper card with a navy title band.
struct Shell {
  Object* root = nullptr;
  Object* card = nullptr;
  Vec2 size;
  bool portrait = false;
  float Top() const { return -size.y / 2; }
  float Bottom() const { return size.y / 2; }
  float Inner() const { return size.x - 2 * (portrait ? 48.0f : 64.0f); }
};

Shell MakeShell(const ScreenCanvas& where, const std::string& id, Vec2 landscape, Vec2 portrait) {
  Shell shell;
  shell.portrait = where.portrait;
  shell.size = where.portrait ? portrait : landscape;
  shell.root = ScreenRoot(where.canvas, id);
  Scrim(shell.root);
  Image* card = Card(shell.root, "Card", shell.size);
  card->GetObject()->AddComponent<Appear>();
  card->GetObject()->AddComponent<ModalScope>();
  shell.card = card->GetObject();
  return shell;
}

// A group inside the card that fills it (a panel of a dialog with several).
Object* Panel(Object* card, const std::string& name) {
  Object* panel = Object::Create(name, card);
  panel->Transform().Stretch();
  return panel;
}

// The title band and heading at the top of a panel.
void Heading(const Shell& shell, Object* panel, const std::string& key) {
  Image* band = Widgets::Panel(panel, "Band", kNavy, 14);
  band->GetObject()->Transform().anchorMin = {0, 0};
  band->GetObject()->Transform().anchorMax = {1, 0};
  band->GetObject()->Transform().pivot = {0.5f, 0};
  band->GetObject()->Transform().sizeDelta = {0, 112};
  band->raycastTarget = false;
  Image* rule = Widgets::Panel(band->GetObject(), "Rule", kBrass);
  rule->GetObject()->Transform().anchorMin = {0, 1};
  rule->GetObject()->Transform().anchorMax = {1, 1};
  rule->GetObject()->Transform().pivot = {0.5f, 1};
  rule->GetObject()->Transform().sizeDelta = {0, 6};
  rule->raycastTarget = false;
  Text* heading = Say(band->GetObject(), "Heading", key, kHeading - 4, kPaper, TextAlign::Center);
  heading->bold = true;
  heading->family = std::string(Fonts::kSerif);
  heading->wrap = false;
  heading->minFontSize = kSmall + 8;
  heading->GetObject()->Transform().Stretch(32, 6, 32, 12);
  (void)shell;
}

Text* Body(const Shell& shell, Object* panel, const std::string& name, const std::string& key, float y, float height,
           Color color = kInk) {
  Text* body = Say(panel, name, key, kBody, color, TextAlign::Center);
  Place(body->GetObject(), {shell.Inner(), height}, {0, y});
  return body;
}

// Buttons in one row (landscape) or one column (portrait, or more than two on a narrow card).
void Buttons(const Shell& shell, const std::vector<Button*>& buttons, float bottomMargin = 56) {
  std::vector<Object*> items;
  for (auto* b : buttons) items.push_back(b->GetObject());
  bool column = shell.portrait || buttons.size() > 3;
  float n = static_cast<float>(buttons.size());
  if (column) {
    float width = std::min(shell.Inner(), 640.0f);
    float extent = kTarget * n + 20 * (n - 1);
    Row(items, {width, kTarget}, {0, shell.Bottom() - bottomMargin - extent / 2}, true, 20);
  } else {
    float width = std::min((shell.Inner() - kGap * (n - 1)) / n, 440.0f);
    Row(items, {width, kTarget}, {0, shell.Bottom() - bottomMargin - kTarget / 2});
  }
}

// A line of status text in a panel of its own ("Reconnecting...", "Could not reach the server").
Object* StatusPanel(const Shell& shell, const std::string& name, const std::string& key, Color color) {
  Object* panel = Panel(shell.card, name);
  float y = shell.portrait ? -120.0f : -40.0f;
  Text* text = Say(panel, "Text", key, kBody + 2, color, TextAlign::Center);
  Place(text->GetObject(), {shell.Inner(), 120}, {0, y});
  if (color == kOxblood) {  // a failure says so with a sign too, not by colour alone
    Image* sign = Widgets::Panel(panel, "Sign", kOxblood, 32);
    sign->raycastTarget = false;
    Place(sign->GetObject(), {64, 64}, {0, y - 110});
    Text* mark = Widgets::Label(sign->GetObject(), "Mark", "!", 44, kPaper, TextAlign::Center, VerticalAlign::Middle);
    mark->bold = true;
  }
  panel->SetActive(false);
  return panel;
}

LoginMobile* BuildLogin(const ScreenCanvas& where) {
  Shell shell = MakeShell(where, "LoginMobile", {1100, 700}, {960, 1080});
  auto* login = shell.root->AddComponent<LoginMobile>();
  login->m_id = "LoginMobile";
  float bodyY = shell.portrait ? -300.0f : -120.0f;

  Object* prompt = Panel(shell.card, "Prompt");
  Heading(shell, prompt, "UI/Login/Prompt/Title");
  Body(shell, prompt, "Body", "UI/Login/Prompt/Body", bodyY, shell.portrait ? 360.0f : 200.0f);
  Button* loginButton = Action(prompt, "Login", "UI/Login/Prompt/Login", Kind::Primary, {400, kTarget});
  Button* skip = Action(prompt, "Skip", "UI/Login/Prompt/Skip", Kind::Secondary, {400, kTarget});
  Buttons(shell, {skip, loginButton});
  login->promptPanel = prompt;
  login->loginButton = loginButton;
  login->skipButton = skip;

  Object* form = Panel(shell.card, "Form");
  Heading(shell, form, "UI/Login/Form/Title");
  float fieldWidth = std::min(shell.Inner(), 720.0f);
  float fieldsY = shell.portrait ? -330.0f : -120.0f;
  Text* userLabel = Say(form, "UserNameLabel", "UI/Login/Form/UserName", kBody - 2, kSlate);
  Place(userLabel->GetObject(), {fieldWidth, 40}, {0, fieldsY - 64});
  InputField* user = Field(form, "UserName", "UI/Login/Form/UserNameHint", false, {fieldWidth, kTarget});
  Place(user->GetObject(), {fieldWidth, kTarget}, {0, fieldsY});
  Text* passLabel = Say(form, "PasswordLabel", "UI/Login/Form/Password", kBody - 2, kSlate);
  Place(passLabel->GetObject(), {fieldWidth, 40}, {0, fieldsY + 80});
  InputField* pass = Field(form, "Password", "UI/Login/Form/PasswordHint", true, {fieldWidth, kTarget});
  Place(pass->GetObject(), {fieldWidth, kTarget}, {0, fieldsY + 144});
  const char* errors[][2] = {{"LoginError", "UI/Login/Error/Credentials"},
                             {"DisconnectError", "UI/Login/Error/Disconnected"},
                             {"UnverifiedError", "UI/Login/Error/Unverified"}};
  Object* errorObjects[3];
  for (int i = 0; i < 3; ++i) {
    Text* error = Say(form, errors[i][0], errors[i][1], kBody - 2, kOxblood, TextAlign::Center);
    error->bold = true;
    Place(error->GetObject(), {shell.Inner(), 90}, {0, fieldsY + 250});
    error->GetObject()->SetActive(false);
    errorObjects[i] = error->GetObject();
  }
  Button* attempt = Action(form, "Attempt", "UI/Login/Form/Submit", Kind::Primary, {400, kTarget});
  Button* cancel = Action(form, "Cancel", "UI/Login/Form/Back", Kind::Secondary, {400, kTarget});
  Buttons(shell, {cancel, attempt});
  form->SetActive(false);
  login->loginPanel = form;
  login->usernameField = user;
  login->passwordField = pass;
  login->attemptLoginButton = attempt;
  login->cancelButton = cancel;
  login->loginError = errorObjects[0];
  login->disconnectError = errorObjects[1];
  login->unverifiedError = errorObjects[2];

  Object* change = Panel(shell.card, "ChangeUser");
  Heading(shell, change, "UI/Login/ChangeUser/Title");
  Text* greeting = Body(shell, change, "Greeting", "UI/Login/ChangeUser/Greeting", bodyY, 200);
  greeting->fontSize = kBody + 4;
  Button* keep = Action(change, "Continue", "UI/Login/ChangeUser/Continue", Kind::Primary, {400, kTarget});
  Button* logout = Action(change, "Logout", "UI/Login/ChangeUser/Logout", Kind::Secondary, {400, kTarget});
  Buttons(shell, {logout, keep});
  change->SetActive(false);
  login->changeUserPanel = change;
  login->loggedInUserName = greeting->GetObject()->GetComponent<Brindle::LocalizedText>();
  login->continueAsUserButton = keep;
  login->logoutButton = logout;
  return login;
}

LoginWeb* BuildLoginWeb(const ScreenCanvas& where) {
  Shell shell = MakeShell(where, "LoginWeb", {1100, 640}, {960, 1140});
  auto* web = shell.root->AddComponent<LoginWeb>();
  web->m_id = "LoginWeb";
  Heading(shell, shell.card, "UI/Login/Prompt/Title");
  Body(shell, shell.card, "Body", "UI/Login/Web/Body", shell.portrait ? -260.0f : -110.0f, 200);
  Button* loginButton = Action(shell.card, "Login", "UI/Login/Prompt/Login", Kind::Primary, {320, kTarget});
  Button* reg = Action(shell.card, "Register", "UI/Login/Web/Register", Kind::Secondary, {320, kTarget});
  Button* skip = Action(shell.card, "Skip", "UI/Login/Prompt/Skip", Kind::Secondary, {320, kTarget});
  Buttons(shell, {skip, reg, loginButton});
  web->loginButton = loginButton;
  web->registerButton = reg;
  web->skipButton = skip;
  return web;
}

// The frame of a disconnected dialog: heading, explanation, and the reconnecting and failed lines.
template <typename T>
T* Disconnected(const ScreenCanvas& where, const std::string& id, const std::string& keyPrefix, Shell& shell) {
  shell = MakeShell(where, id, {1100, 660}, {960, 1020});
  auto* dialog = shell.root->AddComponent<T>();
  dialog->m_id = id;
  Heading(shell, shell.card, keyPrefix + "/Title");  // stays over every view of the dialog
  Object* content = Panel(shell.card, "Content");
  Body(shell, content, "Body", keyPrefix + "/Body", shell.portrait ? -300.0f : -110.0f, shell.portrait ? 320.0f : 180.0f);
  dialog->content = content;
  dialog->reconnecting = StatusPanel(shell, "Reconnecting", "UI/Dialogs/PleaseWait", kNavy);
  dialog->failedContent = StatusPanel(shell, "Failed", "UI/Dialogs/StillOffline", kOxblood);
  return dialog;
}

ResolveSaveConflictUI* BuildConflict(const ScreenCanvas& where) {
  Shell shell = MakeShell(where, "ResolveSaveConflict", {1200, 760}, {960, 1160});
  auto* dialog = shell.root->AddComponent<ResolveSaveConflictUI>();
  dialog->m_id = "ResolveSaveConflict";
  Heading(shell, shell.card, "UI/Dialogs/Conflict/Title");
  Object* content = Panel(shell.card, "Content");
  float bodyY = shell.portrait ? -340.0f : -170.0f;
  Body(shell, content, "Body", "UI/Dialogs/Conflict/Body", bodyY, shell.portrait ? 220.0f : 120.0f);
  // The two copies side by side (stacked in portrait), each a manila index card with its time.
  const char* copies[][3] = {{"LocalCopy", "UI/Dialogs/Conflict/ThisDevice", ""}, {"RemoteCopy", "UI/Dialogs/Conflict/Online", ""}};
  Text* stamps[2];
  for (int i = 0; i < 2; ++i) {
    Vec2 at = shell.portrait ? Vec2{0, -150.0f + i * 180.0f} : Vec2{(i == 0 ? -1 : 1) * 270.0f, -10};
    Image* card = Widgets::Panel(content, copies[i][0], kManila, 10);
    card->raycastTarget = false;
    Place(card->GetObject(), {500, 160}, at);
    Text* label = Say(card->GetObject(), "Label", copies[i][1], kBody - 2, kInk, TextAlign::Center);
    label->bold = true;
    Place(label->GetObject(), {460, 50}, {0, -35});
    Text* stamp = Widgets::Label(card->GetObject(), "Time", "", kBody - 2, kInk, TextAlign::Center, VerticalAlign::Middle);
    stamp->family = "DejaVu Sans Mono";
    Place(stamp->GetObject(), {460, 50}, {0, 30});
    stamps[i] = stamp;
  }
  dialog->localTimestampText = stamps[0];
  dialog->remoteTimestampText = stamps[1];
  dialog->content = content;
  dialog->resolving = StatusPanel(shell, "Resolving", "UI/Dialogs/Conflict/Resolving", kNavy);
  dialog->failed = StatusPanel(shell, "Failed", "UI/Dialogs/Conflict/Failed", kOxblood);

  // The buttons sit on the card, outside the three views, so the failed view keeps its way out.
  Object* actions = Panel(shell.card, "Actions");
  Button* remote = Action(actions, "ChooseRemote", "UI/Dialogs/Conflict/KeepOnline", Kind::Secondary, {460, kTarget});
  Button* local = Action(actions, "ChooseLocal", "UI/Dialogs/Conflict/KeepDevice", Kind::Primary, {460, kTarget});
  Button* quit = Action(actions, "Quit", "UI/Dialogs/Conflict/Quit", Kind::Secondary, {460, kTarget});
  Button* overwrite = Action(actions, "Overwrite", "UI/Dialogs/Conflict/Overwrite", Kind::Primary, {460, kTarget});
  Button* retry = Action(actions, "Retry", "UI/Dialogs/Retry", Kind::Primary, {460, kTarget});
  Buttons(shell, {remote, local});
  Buttons(shell, {quit, overwrite});
  Buttons(shell, {quit, retry});
  dialog->chooseRemoteButton = remote;
  dialog->chooseLocalButton = local;
  dialog->quitButton = quit;
  dialog->overwriteButton = overwrite;
  dialog->retryButton = retry;
  dialog->SetContent(ResolveSaveConflictUI::ModeEnum::RemoteOrLocal, std::nullopt, std::nullopt);
  return dialog;
}

// The notice that this device cannot keep the progress: what it means, why, and a way on.
LocalSaveNotice* BuildLocalSaveNotice(const ScreenCanvas& where) {
  Shell shell = MakeShell(where, "LocalSaveNotice", {1100, 660}, {960, 800});
  auto* notice = shell.root->AddComponent<LocalSaveNotice>();
  notice->m_id = "LocalSaveNotice";
  Heading(shell, shell.card, "UI/Dialogs/LocalSave/Title");
  Body(shell, shell.card, "Body", "UI/Dialogs/LocalSave/Body", shell.portrait ? -180.0f : -130.0f, shell.portrait ? 220.0f : 150.0f);
  Text* reason = Body(shell, shell.card, "Reason", LocalSaveNotice::ReasonKey(StorageProblemKind::Other),
                      shell.portrait ? 10.0f : 40.0f, 120, kOxblood);
  reason->bold = true;
  notice->reasonText = reason->GetObject()->GetComponent<Brindle::LocalizedText>();
  Button* keepPlaying = Action(shell.card, "Continue", "UI/Dialogs/LocalSave/Continue", Kind::Primary, {400, kTarget});
  Buttons(shell, {keepPlaying});
  notice->continueButton = keepPlaying;
  return notice;
}

}  // namespace

DialogScreens BuildDialogs(const ScreenCanvas& where) {
  DialogScreens screens;
  screens.login = BuildLogin(where);
  screens.loginWeb = BuildLoginWeb(where);

  Shell shell;
  auto* load = Disconnected<DisconnectedLoadUI>(where, "DisconnectedLoad", "UI/Dialogs/DisconnectedLoad", shell);
  Object* content = load->content.Get();
  // When this device last saved, under its caption (both hidden when there is nothing to go on with).
  Text* stamp = Widgets::Label(content, "LastSaved", "", kBody, kInk, TextAlign::Center, VerticalAlign::Middle);
  stamp->family = "DejaVu Sans Mono";
  Place(stamp->GetObject(), {shell.Inner(), 50}, {0, shell.portrait ? -60.0f : 40.0f});
  Text* caption = Say(stamp->GetObject(), "Caption", "UI/Dialogs/DisconnectedLoad/LastSaved", kBody - 4, kSlate, TextAlign::Center);
  Place(caption->GetObject(), {shell.Inner(), 40}, {0, -44});
  load->timestampText = stamp;
  {
    Button* retry = Action(content, "Retry", "UI/Dialogs/Retry", Kind::Primary, {320, kTarget});
    Button* local = Action(content, "ContinueLocal", "UI/Dialogs/DisconnectedLoad/ContinueLocal", Kind::Secondary, {320, kTarget});
    Button* logout = Action(content, "Logout", "UI/Dialogs/Logout", Kind::Secondary, {320, kTarget});
    Buttons(shell, {logout, local, retry});
    load->retryButton = retry;
    load->localSaveButton = local;
    load->logoutButton = logout;
  }
  screens.disconnectedLoad = load;

  auto* created = Disconnected<DisconnectedNewUI>(where, "DisconnectedNew", "UI/Dialogs/DisconnectedNew", shell);
  {
    Button* retry = Action(created->content.Get(), "Retry", "UI/Dialogs/Retry", Kind::Primary, {320, kTarget});
    Button* logout = Action(created->content.Get(), "Logout", "UI/Dialogs/DisconnectedNew/Logout", Kind::Secondary, {320, kTarget});
    Buttons(shell, {logout, retry});
    created->retryButton = retry;
    created->logoutButton = logout;
  }
  screens.disconnectedNew = created;

  auto* upload = Disconnected<DisconnectedUploadUI>(where, "DisconnectedUpload", "UI/Dialogs/DisconnectedUpload", shell);
  {
    Button* retry = Action(upload->content.Get(), "Retry", "UI/Dialogs/Retry", Kind::Primary, {320, kTarget});
    Button* logout = Action(upload->content.Get(), "Logout", "UI/Dialogs/Logout", Kind::Secondary, {320, kTarget});
    Buttons(shell, {logout, retry});
    upload->retryButton = retry;
    upload->logoutButton = logout;
  }
  screens.disconnectedUpload = upload;

  auto* vo = Disconnected<DisconnectedVoiceOverUI>(where, "DisconnectedVO", "UI/Dialogs/DisconnectedVO", shell);
  {
    Button* retry = Action(vo->content.Get(), "Retry", "UI/Dialogs/Retry", Kind::Primary, {320, kTarget});
    Button* skip = Action(vo->content.Get(), "Continue", "UI/Dialogs/DisconnectedVO/Continue", Kind::Secondary, {320, kTarget});
    Buttons(shell, {skip, retry});
    vo->retryButton = retry;
    vo->continueButton = skip;
  }
  screens.disconnectedVO = vo;

  auto* ended = Disconnected<LoginEndedUI>(where, "LoginEnded", "UI/Dialogs/LoginEnded", shell);
  {
    Button* again = Action(ended->content.Get(), "LoginAgain", "UI/Dialogs/LoginEnded/Login", Kind::Primary, {320, kTarget});
    Button* local = Action(ended->content.Get(), "PlayLocal", "UI/Dialogs/LoginEnded/PlayLocal", Kind::Secondary, {320, kTarget});
    Buttons(shell, {local, again});
    ended->loginButton = again;
    ended->localButton = local;
  }
  screens.loginEnded = ended;

  screens.conflict = BuildConflict(where);
  screens.localSaveNotice = BuildLocalSaveNotice(where);
  return screens;
}

}  // namespace Tessary
