#include <tuple>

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
  // Size of the card in the chosen orientation. With the origin at the card's centre, a height of
  // 700 puts Top at -350 and Bottom at 350.
  Vec2 size;
  bool portrait = false;
  float Top() const { return -size.y / 2; }
  float Bottom() const { return size.y / 2; }
  // Width left for content after a margin on both sides: a landscape card of 1100 gives 1100 - 128
  // = 972, a portrait card of 960 gives 960 - 96 = 864.
  float Inner() const { return size.x - 2 * (portrait ? 48.0f : 64.0f); }
};

Shell MakeShell(const ScreenCanvas& where, const std::string& id, Vec2 landscape, Vec2 portrait) {
  Shell shell;
  shell.portrait = where.portrait;
  shell.size = where.portrait ? portrait : landscape;
  shell.root = ScreenRoot(where.canvas, id);
  Image* card = ModalCard(shell.root, "Card", shell.size);
  shell.card = card->GetObject();
  return shell;
}

// A dialog's root object: the shell, and on it the dialog's component T registered under id.
template <typename T>
T* MakeDialog(const ScreenCanvas& where, const std::string& id, Vec2 landscape, Vec2 portrait, Shell& shell) {
  shell = MakeShell(where, id, landscape, portrait);
  auto* dialog = shell.root->AddComponent<T>();
  dialog->m_id = id;
  return dialog;
}

// A group inside the card that fills it (a panel of a dialog with several).
Object* Panel(Object* card, const std::string& name) {
  Object* panel = Object::Create(name, card);
  // Stretching over the card gives the panel the same centre, so an offset means the same place in
  // a panel as on the card itself.
  panel->Transform().Stretch();
  return panel;
}

Text* Body(const Shell& shell, Object* panel, const std::string& name, const std::string& key, float y, float height,
           Color color = kInk) {
  // The position y is the middle of the text box, so a body at -120 with height 200 covers -220 to
  // -20. The text is returned for callers that want to restyle it.
  Text* body = Say(panel, name, key, kBody, color, TextAlign::Center);
  Place(body->GetObject(), {shell.Inner(), height}, {0, y});
  return body;
}

// Buttons in one row (landscape) or one column (portrait, or more than two on a narrow card).
void Buttons(const Shell& shell, const std::vector<Button*>& buttons, float bottomMargin = 56) {
  std::vector<Object*> items;
  for (auto* b : buttons) items.push_back(b->GetObject());
  // Three buttons still share a row in landscape; a fourth turns the row into a column.
  bool column = shell.portrait || buttons.size() > 3;
  float n = static_cast<float>(buttons.size());
  if (column) {
    float width = std::min(shell.Inner(), 640.0f);
    // Height of the whole column: n buttons and n - 1 gaps of 20. Row is given the column's
    // centre, so half of this is subtracted to leave bottomMargin free under the last button. The
    // 20 here and the gap passed to Row have to stay equal.
    float extent = kTarget * n + 20 * (n - 1);
    Row(items, {width, kTarget}, {0, shell.Bottom() - bottomMargin - extent / 2}, true, 20);
  } else {
    // The row shares the inner width after its gaps: three buttons on an 1100 card get (972 - 2 *
    // kGap) / 3. The cap of 440 keeps one or two buttons from stretching across a wide card.
    float width = std::min((shell.Inner() - kGap * (n - 1)) / n, 440.0f);
    Row(items, {width, kTarget}, {0, shell.Bottom() - bottomMargin - kTarget / 2});
  }
}

// A dialog's answers (name, label key, kind), made on parent in reading order and laid out by
// Buttons(); returned in that order.
using Answer = std::tuple<const char*, std::string, Kind>;
std::vector<Button*> Answers(const Shell& shell, Object* parent, std::initializer_list<Answer> answers, float width = 320) {
  std::vector<Button*> made;
  for (const auto& [name, key, kind] : answers) made.push_back(Action(parent, name, key, kind, {width, kTarget}));
  Buttons(shell, made);
  return made;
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
    // The text box is 120 high around y and so begins at y - 60. The sign, 64 high around y - 110,
    // ends at y - 78, which leaves 18 units between them.
    Place(sign->GetObject(), {64, 64}, {0, y - 110});
    Text* mark = Widgets::Label(sign->GetObject(), "Mark", "!", 44, kPaper, TextAlign::Center, VerticalAlign::Middle);
    mark->bold = true;
  }
  // Starts inactive, so a newly built connection-loss dialog shows its content panel without a
  // status line over it.
  panel->SetActive(false);
  return panel;
}

LoginMobile* BuildLogin(const ScreenCanvas& where) {
  Shell shell;
  auto* login = MakeDialog<LoginMobile>(where, "LoginMobile", {1100, 700}, {960, 1080}, shell);
  float bodyY = shell.portrait ? -300.0f : -120.0f;

  Object* prompt = Panel(shell.card, "Prompt");
  TitleBand(prompt, "UI/Login/Prompt/Title");
  Body(shell, prompt, "Body", "UI/Login/Prompt/Body", bodyY, shell.portrait ? 360.0f : 200.0f);
  auto promptAnswers = Answers(shell, prompt, {Answer{"Skip", "UI/Login/Prompt/Skip", Kind::Secondary},
                                               Answer{"Login", "UI/Login/Prompt/Login", Kind::Primary}}, 400);
  login->promptPanel = prompt;
  login->skipButton = promptAnswers[0];
  login->loginButton = promptAnswers[1];

  Object* form = Panel(shell.card, "Form");
  TitleBand(form, "UI/Login/Form/Title");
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
  auto formAnswers = Answers(shell, form, {Answer{"Cancel", "UI/Login/Form/Back", Kind::Secondary},
                                           Answer{"Attempt", "UI/Login/Form/Submit", Kind::Primary}}, 400);
  form->SetActive(false);
  login->loginPanel = form;
  login->usernameField = user;
  login->passwordField = pass;
  login->cancelButton = formAnswers[0];
  login->attemptLoginButton = formAnswers[1];
  login->loginError = errorObjects[0];
  login->disconnectError = errorObjects[1];
  login->unverifiedError = errorObjects[2];

  Object* change = Panel(shell.card, "ChangeUser");
  TitleBand(change, "UI/Login/ChangeUser/Title");
  Text* greeting = Body(shell, change, "Greeting", "UI/Login/ChangeUser/Greeting", bodyY, 200);
  greeting->fontSize = kBody + 4;
  auto changeAnswers = Answers(shell, change, {Answer{"Logout", "UI/Login/ChangeUser/Logout", Kind::Secondary},
                                               Answer{"Continue", "UI/Login/ChangeUser/Continue", Kind::Primary}}, 400);
  change->SetActive(false);
  login->changeUserPanel = change;
  login->loggedInUserName = greeting->GetObject()->GetComponent<Brindle::LocalizedText>();
  login->logoutButton = changeAnswers[0];
  login->continueAsUserButton = changeAnswers[1];
  return login;
}

LoginWeb* BuildLoginWeb(const ScreenCanvas& where) {
  Shell shell;
  auto* web = MakeDialog<LoginWeb>(where, "LoginWeb", {1100, 640}, {960, 1140}, shell);
  TitleBand(shell.card, "UI/Login/Prompt/Title");
  Body(shell, shell.card, "Body", "UI/Login/Web/Body", shell.portrait ? -260.0f : -110.0f, 200);
  auto answers = Answers(shell, shell.card, {Answer{"Skip", "UI/Login/Prompt/Skip", Kind::Secondary},
                                             Answer{"Register", "UI/Login/Web/Register", Kind::Secondary},
                                             Answer{"Login", "UI/Login/Prompt/Login", Kind::Primary}});
  web->skipButton = answers[0];
  web->registerButton = answers[1];
  web->loginButton = answers[2];
  return web;
}

// The frame of a disconnected dialog: heading, explanation, and the reconnecting and failed lines.
template <typename T>
T* Disconnected(const ScreenCanvas& where, const std::string& id, const std::string& keyPrefix, Shell& shell) {
  auto* dialog = MakeDialog<T>(where, id, {1100, 660}, {960, 1020}, shell);
  TitleBand(shell.card, keyPrefix + "/Title");  // stays over every view of the dialog
  Object* content = Panel(shell.card, "Content");
  Body(shell, content, "Body", keyPrefix + "/Body", shell.portrait ? -300.0f : -110.0f, shell.portrait ? 320.0f : 180.0f);
  dialog->content = content;
  dialog->reconnecting = StatusPanel(shell, "Reconnecting", "UI/Dialogs/PleaseWait", kNavy);
  dialog->failedContent = StatusPanel(shell, "Failed", "UI/Dialogs/StillOffline", kOxblood);
  return dialog;
}

// A disconnected dialog whose answers are another way on (beside) and Retry.
template <typename T>
T* DisconnectedWithRetry(const ScreenCanvas& where, const std::string& id, Answer beside, Engine::Weak<Button> T::*besideButton) {
  Shell shell;
  T* dialog = Disconnected<T>(where, id, "UI/Dialogs/" + id, shell);
  auto answers = Answers(shell, dialog->content.Get(), {beside, Answer{"Retry", "UI/Dialogs/Retry", Kind::Primary}});
  dialog->*besideButton = answers[0];
  dialog->retryButton = answers[1];
  return dialog;
}

ResolveSaveConflictUI* BuildConflict(const ScreenCanvas& where) {
  Shell shell;
  auto* dialog = MakeDialog<ResolveSaveConflictUI>(where, "ResolveSaveConflict", {1200, 760}, {960, 1160}, shell);
  TitleBand(shell.card, "UI/Dialogs/Conflict/Title");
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
  Shell shell;
  auto* notice = MakeDialog<LocalSaveNotice>(where, "LocalSaveNotice", {1100, 660}, {960, 800}, shell);
  TitleBand(shell.card, "UI/Dialogs/LocalSave/Title");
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
  auto loadAnswers = Answers(shell, content, {Answer{"Logout", "UI/Dialogs/Logout", Kind::Secondary},
                                              Answer{"ContinueLocal", "UI/Dialogs/DisconnectedLoad/ContinueLocal", Kind::Secondary},
                                              Answer{"Retry", "UI/Dialogs/Retry", Kind::Primary}});
  load->logoutButton = loadAnswers[0];
  load->localSaveButton = loadAnswers[1];
  load->retryButton = loadAnswers[2];
  screens.disconnectedLoad = load;

  screens.disconnectedNew = DisconnectedWithRetry<DisconnectedNewUI>(
      where, "DisconnectedNew", {"Logout", "UI/Dialogs/DisconnectedNew/Logout", Kind::Secondary}, &DisconnectedNewUI::logoutButton);
  screens.disconnectedUpload = DisconnectedWithRetry<DisconnectedUploadUI>(
      where, "DisconnectedUpload", {"Logout", "UI/Dialogs/Logout", Kind::Secondary}, &DisconnectedUploadUI::logoutButton);
  screens.disconnectedVO = DisconnectedWithRetry<DisconnectedVoiceOverUI>(
      where, "DisconnectedVO", {"Continue", "UI/Dialogs/DisconnectedVO/Continue", Kind::Secondary},
      &DisconnectedVoiceOverUI::continueButton);
  auto* ended = Disconnected<LoginEndedUI>(where, "LoginEnded", "UI/Dialogs/LoginEnded", shell);
  auto endedAnswers = Answers(shell, ended->content.Get(), {Answer{"PlayLocal", "UI/Dialogs/LoginEnded/PlayLocal", Kind::Secondary},
                                                            Answer{"LoginAgain", "UI/Dialogs/LoginEnded/Login", Kind::Primary}});
  ended->localButton = endedAnswers[0];
  ended->loginButton = endedAnswers[1];
  screens.loginEnded = ended;
  screens.conflict = BuildConflict(where);
  screens.localSaveNotice = BuildLocalSaveNotice(where);
  return screens;
}

}  // namespace Tessary
