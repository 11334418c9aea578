/*
 * Exercises a standalone confirmation dialog, with no screen manager, and the button that opens
 * it. The fixture installs one language, builds the dialog from labels, buttons and timelines, and
 * counts its confirm and cancel events. Open and Close take effect within the call, as tests check
 * the result without stepping the runtime; only the final deactivation waits for the hide
 * timeline. Tests advance the runtime by fixed amounts to land before, inside or after an
 * animation.
 */
#include <gtest/gtest.h>

#include "engine/anim/timeline.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "registry_fixture.h"
#include "text_audio/language_manager.h"
#include "text_audio/localized_text.h"
#include "ui/open_universal_confirmation_ui_button.h"
#include "ui/universal_confirmation.h"

namespace {

using Engine::Object;
using Vantor::UniversalConfirmation;

// Runtime is a member, so it already exists when SetUp creates the objects. The dialog pointer is
// a plain reference to a component and is not deleted here.
class ConfirmationTest : public testing::Test {
 protected:
  void SetUp() override {
    auto en = std::make_shared<Brindle::LocalizationLanguage>(Brindle::LanguageCode("en"));
    en->Set("UI/Settings/ExitConfirm/LoggedIn", "Return to the title? Your progress is saved online.");
    en->Set("UI/Settings/ExitConfirm/NotLoggedIn", "Return to the title? Your progress is saved on this device.");
    en->Set("UI/Yes", "Yes");
    en->Set("UI/No", "No");
    // The language manager is created before the dialog, so the localized labels have a language
    // to resolve their keys against.
    Object::Create("Languages")->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{en}, en);

    Object* root = Object::Create("Dialog");
    // Inactive while its parts are attached, so the dialog starts out closed and every test opens
    // it itself.
    root->SetActive(false);
    dialog = root->AddComponent<UniversalConfirmation>();
    auto localized = [&](const char* name) {
      Object* o = Object::Create(name, root);
      // The visible Text sits on the same object as the LocalizedText, and Shown reads the
      // translated result from it.
      o->AddComponent<Engine::Text>();
      return o->AddComponent<Brindle::LocalizedText>();
    };
    dialog->content = localized("Content");
    dialog->confirmText = localized("ConfirmLabel");
    dialog->cancelText = localized("CancelLabel");
    dialog->confirmButton = Object::Create("Confirm", root)->AddComponent<Engine::Button>();
    dialog->cancelButton = Object::Create("Cancel", root)->AddComponent<Engine::Button>();
    // Show lasts 0.3 and hide 0.5; the run times in the tests are picked against these two.
    dialog->toOnTimeline = Object::Create("On", root)->AddComponent<Engine::Timeline>(RegistryTest::Timeline(0.3));
    dialog->toOffTimeline = Object::Create("Off", root)->AddComponent<Engine::Timeline>(RegistryTest::Timeline(0.5));
    dialog->OnConfirm.Subscribe([this] { ++confirms; });
    dialog->OnCancel.Subscribe([this] { ++cancels; });
  }
  // Returns what the player would read, not the key. The child must exist and carry a Text, since
  // nothing is checked for null.
  std::string Shown(const char* child) { return dialog->GetObject()->Find(child)->GetComponent<Engine::Text>()->GetText(); }

  Engine::Runtime runtime;
  UniversalConfirmation* dialog = nullptr;
  int confirms = 0, cancels = 0;
};

TEST_F(ConfirmationTest, ShowsItsTextsAndReportsTheAnswers) {
  dialog->Open();
  EXPECT_TRUE(dialog->GetObject()->ActiveSelf());
  EXPECT_TRUE(dialog->toOnTimeline->IsPlaying());
  // Keys go in the order content, confirm label, cancel label, and are set here on a dialog that
  // is already open.
  dialog->SetContent("UI/Settings/ExitConfirm/LoggedIn", "UI/Yes", "UI/No");
  EXPECT_EQ(Shown("Content"), "Return to the title? Your progress is saved online.");
  EXPECT_EQ(Shown("ConfirmLabel"), "Yes");
  EXPECT_EQ(Shown("CancelLabel"), "No");
  dialog->confirmButton->Press();
  dialog->cancelButton->Press();
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(dialog->GetObject()->ActiveSelf());  // answering does not close it
}

TEST_F(ConfirmationTest, ClosingPlaysTheHideTimelineAndIgnoresLateClicks) {
  dialog->Open();
  // Longer than the 0.3 show timeline, so closing starts from a fully shown dialog.
  runtime.RunFor(0.4);
  dialog->Close();
  EXPECT_TRUE(dialog->IsClosing());
  dialog->confirmButton->Press();
  EXPECT_EQ(confirms, 0);
  // Only 0.3 of the 0.5 hide has passed, so the dialog must still be active; the wait after it
  // covers the remaining 0.2.
  runtime.RunFor(0.3);
  EXPECT_TRUE(dialog->GetObject()->ActiveSelf());
  ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->GetObject()->ActiveSelf(); }, 1));
  dialog->Close();  // not shown: nothing happens
  dialog->Open();   // shown again: the show timeline plays again and clicks count
  EXPECT_TRUE(dialog->toOnTimeline->IsPlaying());
  dialog->confirmButton->Press();
  // One, not two: the press made during the hide was dropped rather than held back until the
  // dialog reopened.
  EXPECT_EQ(confirms, 1);
}

TEST_F(ConfirmationTest, OpenedAgainDuringItsHideAnimationItEndsUpShown) {
  dialog->Open();
  runtime.RunFor(0.4);
  dialog->Close();
  // Stops 0.2 into the 0.5 hide, so about 0.3 would be left when Open is called again.
  runtime.RunFor(0.2);
  ASSERT_TRUE(dialog->IsClosing());
  dialog->Open();
  EXPECT_FALSE(dialog->IsClosing());
  EXPECT_TRUE(dialog->toOnTimeline->IsPlaying());
  runtime.RunFor(1.0);  // past the end the hide animation would have had
  EXPECT_TRUE(dialog->GetObject()->ActiveSelf());
  // The earlier Close must not leave the buttons deaf after the reopening.
  dialog->confirmButton->Press();
  EXPECT_EQ(confirms, 1);
  dialog->Close();  // and it still closes normally
  ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->GetObject()->ActiveSelf(); }, 1));
}

// The fixture sets up no account, so the opener has to choose the NotLoggedIn text.
TEST_F(ConfirmationTest, TheExitButtonAsksTheAnonymousQuestionWithoutASession) {
  Object* o = Object::Create("Exit");
  auto* button = o->AddComponent<Engine::Button>();
  auto* opener = o->AddComponent<Vantor::OpenUniversalConfirmationUIButton>();
  button->Press();  // no dialog yet: nothing
  EXPECT_FALSE(dialog->GetObject()->ActiveSelf());
  // The same button works once the dialog is assigned, so the reference is looked up at each
  // press.
  opener->universalConfirmation = dialog;
  button->Press();
  EXPECT_TRUE(dialog->GetObject()->ActiveSelf());
  EXPECT_EQ(Shown("Content"), "Return to the title? Your progress is saved on this device.");
  // Neither counter ever goes down, so a sum of zero means that opening the dialog raised no
  // answer of either kind.
  EXPECT_EQ(confirms + cancels, 0);
}

}  // namespace
