// The front end's flow: splash, save retrieval, title, new game and continue, the loader's text.
#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "frontend_fixture.h"
#include "ui/dialogs/disconnected_ui.h"
#include "ui/dialogs/local_save_notice.h"
#include "ui/dialogs/resolve_save_conflict_ui.h"
#include "ui/frontend/credits.h"
#include "ui/frontend/frontend.h"
#include "ui/frontend/loader.h"
#include "ui/frontend/splash_sequence.h"
#include "ui/frontend/titlescreen.h"

namespace FrontendTest {
namespace {

using Tessary::DisconnectedLoadUI;
using Tessary::FrontendBase;
using Tessary::Loader;

// Each test follows the same order: arrange the save, the login and the connection, then load the
// core, then the front end, and only then act. The arrangements have to come first because loading
// the front end starts the splash and the save retrieval, which read them. After that a test
// presses controls by object path and runs the clock until a counter, a dialog or a screen
// changes.
class FrontendFlow : public FrontendFixture {
 protected:
  // Loads no scene, so that a test can still change the fakes or write a save before anything
  // reads them.
  void SetUp() override { UseFakes(); }
  bool TitleShown() { return Root<Tessary::Titlescreen>("Titlescreen")->IsOpen(); }
  bool SplashOpen() { return Root<Tessary::SplashSequence>("Splash")->IsOpen(); }
  // Runs until the splash has finished and the title is up.
  void UntilTitle() { ASSERT_TRUE(runtime.RunUntil([&] { return TitleShown() && !SplashOpen(); }, 20)); }
};

TEST_F(FrontendFlow, AFreshPlayerSeesNoContinueAndNewGameStartsAtOnce) {
  LoadCore();
  LoadFrontend();
  UntilTitle();
  EXPECT_EQ(retrieved, 1);
  EXPECT_FALSE(Shown("Titlescreen/Menu/Continue"));
  Press("Titlescreen/Menu/NewGame");
  // With no progress there is nothing to lose, so the question must not appear.
  EXPECT_FALSE(Shown("Titlescreen/ConfirmNewGame"));
  // The new game is announced some frames after the press, so the count is waited for and not read
  // at once.
  ASSERT_TRUE(runtime.RunUntil([&] { return newGames == 1; }, 5));
  EXPECT_TRUE(Root<Loader>("Loader")->IsOpen());  // stays up while the game scene loads
  EXPECT_FALSE(Tessary::Services::SaveManager->SaveState().HasProgress);
}

// A file where this player's save folder goes: the new game starts anyway, and the player is told
// once why progress cannot be kept (a later failed save tells nothing more).
TEST_F(FrontendFlow, ANewGameOnAnUnwritableDataFolderStartsAndTellsWhyOnce) {
  LoadCore();
  LoadFrontend();
  UntilTitle();
  auto& saves = *Tessary::Services::SaveManager;
  std::filesystem::remove_all(saves.GetUserFolderPath());
  ASSERT_TRUE(Engine::Files::WriteAllText(saves.GetUserFolderPath(), "not a folder"));
  Press("Titlescreen/Menu/NewGame");
  ASSERT_TRUE(runtime.RunUntil([&] { return newGames == 1; }, 5));
  auto* notice = Root<Tessary::LocalSaveNotice>("LocalSaveNotice");
  ASSERT_TRUE(notice->IsOpen());
  EXPECT_EQ(notice->reasonText->Key().ToString(), "UI/Dialogs/LocalSave/Reason/NotAFolder");
  Press("LocalSaveNotice/Card/Continue");
  runtime.RunFor(0.6);
  EXPECT_FALSE(notice->IsOpen());
  EXPECT_FALSE(runtime.RunUntilComplete(saves.Save()).LocalSuccess);
  runtime.RunFor(0.6);
  EXPECT_FALSE(notice->IsOpen());
}

TEST_F(FrontendFlow, APlayerWithProgressSeesContinueAndConfirmsANewGameOnce) {
  // Must come before the front end loads, or the retrieval would find no progress and hide
  // Continue.
  SaveWithProgress();
  LoadCore();
  LoadFrontend();
  UntilTitle();
  EXPECT_TRUE(Shown("Titlescreen/Menu/Continue"));
  Press("Titlescreen/Menu/NewGame");
  ASSERT_TRUE(Shown("Titlescreen/ConfirmNewGame"));
  Press("Titlescreen/ConfirmNewGame/Card/Cancel");
  EXPECT_FALSE(Shown("Titlescreen/ConfirmNewGame"));
  // Cancelling must leave the title ready to ask again, so the second press goes through the whole
  // question once more.
  Press("Titlescreen/Menu/NewGame");
  Press("Titlescreen/ConfirmNewGame/Card/Confirm");
  Press("Titlescreen/ConfirmNewGame/Card/Confirm");  // a second quick confirm
  // Runs a fixed time and does not stop at the first announcement, which gives a wrong second one
  // time to arrive and be counted.
  runtime.RunFor(3);
  EXPECT_EQ(newGames, 1);
  EXPECT_EQ(continues, 0);
}

TEST_F(FrontendFlow, ContinueAnnouncesOnceEvenWhenPressedTwice) {
  SaveWithProgress();
  LoadCore();
  LoadFrontend();
  UntilTitle();
  Press("Titlescreen/Menu/Continue");
  Press("Titlescreen/Menu/Continue");
  runtime.RunFor(2);
  EXPECT_EQ(continues, 1);
  // Continuing keeps the saved progress, where the new game above ends with HasProgress false.
  EXPECT_TRUE(Tessary::Services::SaveManager->SaveState().HasProgress);
}

TEST_F(FrontendFlow, TheSplashClosesOnlyAfterItsLastCard) {
  LoadCore();
  LoadFrontend();
  auto* splash = Root<Tessary::SplashSequence>("Splash");
  // The times below rest on there being exactly two cards, so any other number stops the test
  // here.
  ASSERT_EQ(splash->groups.size(), 2u);
  runtime.RunFor(1);
  EXPECT_EQ(retrieved, 1);  // the save came back long before the cards are done
  EXPECT_TRUE(splash->IsOpen());
  // Five seconds have now passed in all, counting the one above.
  runtime.RunFor(4);  // second card still showing
  EXPECT_TRUE(splash->IsOpen());
  EXPECT_FALSE(splash->SequenceComplete());
  // Completion and closing are two separate moments: the sequence is done first, and the splash
  // may need up to two more seconds to close.
  ASSERT_TRUE(runtime.RunUntil([&] { return splash->SequenceComplete(); }, 3));
  ASSERT_TRUE(runtime.RunUntil([&] { return !splash->IsOpen(); }, 2));
  EXPECT_TRUE(TitleShown());
}

TEST_F(FrontendFlow, AKeyAfterTheFirstSecondSkipsTheCards) {
  LoadCore();
  LoadFrontend();
  auto* splash = Root<Tessary::SplashSequence>("Splash");
  runtime.RunFor(0.5);
  Engine::EventSystem::Current().KeyDown(Engine::Key::Space);  // too early: the first card stays
  EXPECT_FALSE(splash->SequenceComplete());
  // 0.5 and 0.6 make 1.1 seconds, just past the first second in which keys are ignored.
  runtime.RunFor(0.6);
  Engine::EventSystem::Current().KeyDown(Engine::Key::Space);
  // Read with no frame in between, so the key itself has to complete the sequence; only the
  // closing takes further time.
  EXPECT_TRUE(splash->SequenceComplete());
  ASSERT_TRUE(runtime.RunUntil([&] { return !splash->IsOpen(); }, 1));
  EXPECT_TRUE(TitleShown());
}

TEST_F(FrontendFlow, ALoggedInPlayerOfflineCanGoOnWithThisDevicesGame) {
  SaveWithProgress();  // saved anonymously on this device
  auth->userId = "7";
  // Logged in but offline, the player's remote save can't be reached, and the anonymous one on
  // this device is what the dialog can offer instead.
  remote->online = false;
  LoadCore();
  LoadFrontend();
  auto* dialog = Root<DisconnectedLoadUI>("DisconnectedLoad");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 3));
  EXPECT_TRUE(Shown("DisconnectedLoad/Card/Content/ContinueLocal"));
  Press("DisconnectedLoad/Card/Content/ContinueLocal");
  UntilTitle();
  EXPECT_TRUE(Shown("Titlescreen/Menu/Continue"));
  Press("Titlescreen/Menu/Continue");
  // Continuing fails remotely again: the same dialog offers this device's game, and that goes on.
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 3));
  Press("DisconnectedLoad/Card/Content/ContinueLocal");
  ASSERT_TRUE(runtime.RunUntil([&] { return continues == 1; }, 3));
}

// The services answer 401: the login has ended. Retrying is not offered; logging in again opens
// the login form, and playing on keeps this device's game.
class EndedLogin : public FrontendFlow {
 protected:
  void SetUp() override {
    FrontendFlow::SetUp();
    auth->userId = "7";
    SaveWithProgress();
    remote->online = false;
    remote->offlineStatus = 401;
    LoadCore();
    LoadFrontend();
    ASSERT_TRUE(runtime.RunUntil([&] { return Root<Tessary::UIRoot>("LoginEnded")->IsOpen(); }, 20));
    EXPECT_FALSE(Root<Tessary::UIRoot>("DisconnectedLoad")->IsOpen());
  }
};

TEST_F(EndedLogin, LoggingInAgainOpensTheLoginForm) {
  Press("LoginEnded/Card/Content/LoginAgain");
  ASSERT_TRUE(runtime.RunUntil([&] { return Shown("LoginMobile/Card/Form"); }, 5));
  EXPECT_FALSE(auth->IsLoggedIn());  // the ended session is gone
  Root<Tessary::UIRoot>("LoginMobile")->Close();  // the player gives up on it: anonymous play
  UntilTitle();
  EXPECT_EQ(Tessary::Services::SaveManager->GetUserFolderPath().filename(), "-1");
}

TEST_F(EndedLogin, PlayingOnKeepsThisDevicesGame) {
  Press("LoginEnded/Card/Content/PlayLocal");
  UntilTitle();
  EXPECT_TRUE(Shown("Titlescreen/Menu/Continue"));
}

// In a game, the online store refused this device's save because another device had saved the same
// number first; the player quit to the title. Back at the title the two copies are told apart, and
// the player is asked which one to keep.
TEST_F(FrontendFlow, AfterARefusedSaveTheTitleAsksWhichCopyToKeep) {
  auth->userId = "7";
  auto& saves = *Tessary::Services::SaveManager;
  runtime.RunUntilComplete(saves.Load());
  SaveWithProgress();  // serial 1, online too
  remote->state = saves.SaveState().ToString();
  remote->serialNumber = 2;  // the other device's save 2
  saves.SaveState().Score = 120;  // this device's interview
  ASSERT_TRUE(runtime.RunUntilComplete(saves.Save()).Conflict);
  LoadCore();
  LoadFrontend();
  auto* dialog = Root<Tessary::ResolveSaveConflictUI>("ResolveSaveConflict");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 20));
  EXPECT_EQ(dialog->Mode(), Tessary::ResolveSaveConflictUI::ModeEnum::RemoteOrLocal);
  Press("ResolveSaveConflict/Card/Actions/ChooseLocal");
  UntilTitle();
  EXPECT_EQ(saves.SaveState().Score, 120);
}

TEST_F(FrontendFlow, RetryAfterReconnectingReachesTheTitle) {
  auth->userId = "7";
  remote->online = false;
  LoadCore();
  LoadFrontend();
  auto* dialog = Root<DisconnectedLoadUI>("DisconnectedLoad");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 3));
  EXPECT_FALSE(Shown("DisconnectedLoad/Card/Content/ContinueLocal"));  // nothing on this device to go on with
  remote->online = true;
  Press("DisconnectedLoad/Card/Content/Retry");
  UntilTitle();
  // The failed first attempt isn't counted: only the retry that succeeded announces a retrieval.
  EXPECT_EQ(retrieved, 1);
}

TEST_F(FrontendFlow, LoggingOutFromTheLoadDialogPlaysAnonymously) {
  auth->userId = "7";
  remote->online = false;
  LoadCore();
  LoadFrontend();
  auto* dialog = Root<DisconnectedLoadUI>("DisconnectedLoad");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 3));
  Press("DisconnectedLoad/Card/Content/Logout");
  UntilTitle();
  EXPECT_FALSE(auth->IsLoggedIn());
  Press("Titlescreen/Menu/NewGame");
  // The connection is still down here, so this passes only because an anonymous new game doesn't
  // need it.
  ASSERT_TRUE(runtime.RunUntil([&] { return newGames == 1; }, 3));
}

TEST_F(FrontendFlow, AnOfflineNewGameOffersRetryAndLogout) {
  auth->userId = "7";
  LoadCore();
  LoadFrontend();
  UntilTitle();
  // Cut only after the title is up, so that the retrieval succeeds and the new game is the first
  // thing to fail.
  remote->online = false;
  Press("Titlescreen/Menu/NewGame");
  auto* dialog = Root<Tessary::DisconnectedNewUI>("DisconnectedNew");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 3));
  // While the dialog waits for an answer, nothing may be announced; logging out below lets the
  // pending new game go through without a second press.
  EXPECT_EQ(newGames, 0);
  Press("DisconnectedNew/Card/Content/Logout");
  ASSERT_TRUE(runtime.RunUntil([&] { return newGames == 1; }, 5));
  EXPECT_FALSE(auth->IsLoggedIn());
}

TEST_F(FrontendFlow, ADestroyedFrontEndLeavesNoHandlersOnTheDialogs) {
  auth->userId = "7";
  remote->online = false;
  LoadCore();
  LoadFrontend();
  auto* dialog = Root<DisconnectedLoadUI>("DisconnectedLoad");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 3));
  // Shows that the instance was set before the unload, which gives the null check after it a
  // meaning.
  ASSERT_EQ(FrontendBase::Instance(), frontEnd.frontend);
  UnloadFrontend();
  EXPECT_EQ(FrontendBase::Instance(), nullptr);
  // The dialog outlives the front end, so a handler left behind would call into a destroyed
  // object.
  EXPECT_TRUE(dialog->OnReconnected.Empty());
  EXPECT_TRUE(dialog->OnLogout.Empty());
  EXPECT_TRUE(dialog->OnContinueLocal.Empty());
  Press("DisconnectedLoad/Card/Content/Retry");  // answers nobody, harmlessly
  ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsOpen(); }, 2));
}

TEST_F(FrontendFlow, TheCreditsRollByThemselvesHoldWhilePressedAndWrapAround) {
  LoadCore();
  LoadFrontend();
  UntilTitle();
  Press("Titlescreen/Menu/Credits");
  auto* roll = Find("Credits/Document/Roll")->GetComponent<Engine::ScrollRect>();
  auto* scroll = roll->GetObject()->GetComponent<Tessary::AutoScrollRect>();
  runtime.Step();
  float start = roll->VerticalNormalizedPosition();
  runtime.RunFor(1);
  float moved = roll->VerticalNormalizedPosition();
  EXPECT_LT(moved, start);  // rolling toward the end
  // The handlers are called directly on the component. Between down and up the position must not
  // change at all, hence the comparison with the value read before the press.
  scroll->OnPointerDown({});
  runtime.RunFor(1);
  EXPECT_FLOAT_EQ(roll->VerticalNormalizedPosition(), moved);
  scroll->OnPointerUp({});
  // The position only falls while the roll moves on, so a value above the earlier one can only
  // come from wrapping round. The long limit leaves time for the rest of the roll.
  ASSERT_TRUE(runtime.RunUntil([&] { return roll->VerticalNormalizedPosition() > moved; }, 120));  // back at the top
  Press("Credits/Document/Close");
  EXPECT_FALSE(Root<Tessary::Credits>("Credits")->IsOpen());
}

TEST(LoaderText, PercentRoundsHalvesToEven) {
  struct Case {
    float progress;
    const char* shown;
  };
  // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12
  // and 37.5 up to the even 38. Rounding halves up would show 13%. 0.999 gives 99.9 and already
  // shows 100%.
  for (Case c : {Case{0, "0%"}, Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0.5f, "50%"}, Case{0.999f, "100%"},
                 Case{1, "100%"}})
    EXPECT_EQ(Loader::PercentText(c.progress), c.shown) << c.progress;
}

TEST_F(FrontendFlow, TheLoaderFadesAndShowsItsCaption) {
  LoadCore();
  auto* loader = Root<Loader>("Loader");
  loader->Open();
  // One call sets the percentage, the bar and the caption, and all three are read below without
  // running a frame.
  loader->SetProgress(Brindle::LocalizationKey("Core/Loading/Loading"), 0.375f);
  EXPECT_EQ(loader->progressPercent->GetText(), "38%");
  EXPECT_FLOAT_EQ(loader->progressBar->fillAmount, 0.375f);
  EXPECT_EQ(loader->message->GetTextComponent()->GetText(), "Loading...");
  // The extra tenth of a second carries the clock past the end of the fade, where alpha must have
  // reached 1.
  runtime.RunFor(loader->FadeDuration() + 0.1);
  EXPECT_FLOAT_EQ(loader->group->alpha, 1);
  loader->Close();
  EXPECT_TRUE(loader->IsOpen());  // still open while it fades out
  ASSERT_TRUE(runtime.RunUntil([&] { return !loader->IsOpen(); }, 2));
  EXPECT_FALSE(loader->GetObject()->ActiveSelf());
}

}  // namespace
}  // namespace FrontendTest
