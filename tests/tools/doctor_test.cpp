// `vantor-tool doctor` against the reference services over loopback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "doctor/doctor_check.h"
#include "engine/platform/curl/curl_transport.h"
#include "saving/manager/activity_state_service.h"
#include "service_harness/service_harness.h"
#include "analytics/test_account.h"

namespace {
// GoogleTest builds a new fixture object for each test, so no stored state or events carry over
// between them. uid is initialised from services, so services has to stay declared first.
class DoctorCheck : public ::testing::Test {
 protected:
  Vantor::Testing::ServiceHarness services;
  int uid = services.AddUser("ada", "correct horse");

  // Points all three service URLs at the harness, so a run talks only to the servers the test
  // started. Each call rewrites the same file in the harness folder, and only the password differs
  // between callers.
  Tools::Doctor::Options Options(const std::string& password) {
    std::filesystem::path config = services.Folder() / "doctor-config.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Run opens it.
    std::ofstream(config) << R"({"api": {"restUrl": ")" << services.DrupalUrl() << R"(", "domain": "org.example.vantor",)"
                          << R"( "userEventUrl": ")" << services.UserEventUrl() << R"(", "activityStateUrl": ")"
                          << services.ActivityStateUrl() << R"("}, "game": {"displayLoginPromo": true}})";
    Tools::Doctor::Options options;
    options.configFile = config;
    options.user = "ada";
    options.password = password;
    options.stepTimeoutSeconds = 20;
    return options;
  }

  // Keeps the first two words of each report line and drops the rest, so a line reading "login
  // FAILED some reason" becomes "login FAILED". The report has to end with a newline: if the text
  // stops right after a status word, getline fails and that last step is lost.
  static std::vector<std::string> Statuses(const std::string& report) {
    std::vector<std::string> statuses;
    std::istringstream lines(report);
    for (std::string step, status, rest; lines >> step >> status && std::getline(lines, rest);)
      statuses.push_back(step + " " + status);
    return statuses;
  }
};
}  // namespace

TEST_F(DoctorCheck, EveryStepSucceedsAgainstWorkingServices) {
  std::ostringstream out;
  EXPECT_EQ(Tools::Doctor::Run(Options("correct horse"), out), 0) << out.str() << services.ServerLog();
  // Comparing the whole vector pins the order of the six steps as well as their results.
  EXPECT_EQ(Statuses(out.str()), (std::vector<std::string>{"config OK", "login OK", "load OK", "save OK", "event OK",
                                                           "upload OK"}))
      << out.str();
  EXPECT_EQ(out.str().find("correct horse"), std::string::npos) << "the password is never printed";

  // The user is new, so the save made by the check is the first one stored and carries serial 1.
  auto state = services.State(uid, 30);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->serialNumber, 1);
  auto events = services.Events();
  // An assertion rather than an expectation, because events[0] is read next and must exist.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].eventName, "doctorCheck");
  EXPECT_EQ(events[0].userId, uid);
}

TEST_F(DoctorCheck, FailedStepsEndTheCheckWithExitStatusOne) {
  std::ostringstream wrong;
  EXPECT_EQ(Tools::Doctor::Run(Options("wrong"), wrong), 1);
  // Steps are picked by position: config is 0, login 1, load 2, save 3, event 4 and upload 5.
  // Steps after a failure are still listed, as SKIPPED, which keeps these positions valid.
  EXPECT_EQ(Statuses(wrong.str())[1], "login FAILED") << wrong.str();
  EXPECT_NE(wrong.str().find("Invalid credentials!"), std::string::npos);
  EXPECT_EQ(Statuses(wrong.str())[5], "upload SKIPPED");

  // With the servers stopped even the right password fails at login, so an unreachable service is
  // reported as a failed step and exit status 1.
  services.Stop();
  std::ostringstream down;
  EXPECT_EQ(Tools::Doctor::Run(Options("correct horse"), down), 1);
  EXPECT_EQ(Statuses(down.str())[1], "login FAILED") << down.str();

  Tools::Doctor::Options missing = Options("correct horse");
  missing.configFile = services.Folder() / "no-such-file.json";
  std::ostringstream noConfig;
  EXPECT_EQ(Tools::Doctor::Run(missing, noConfig), 1);
  EXPECT_EQ(Statuses(noConfig.str())[0], "config FAILED");
}

TEST_F(DoctorCheck, LeavesThePlayersStoredProgressAsItFoundIt) {
  // Fields this build does not know and its own spacing must come back unchanged, under the next serial.
  const std::string progress =
      R"({"__serializerVersion":2, "__type":"Vantor.RuntimeChallenge","__version":3,"timePlayed":4711.5,)"
      R"( "fromALaterVersion":["kept","as","is"]})";
  {
    Engine::Runtime runtime;
    auto transport = Engine::CurlTransport::Install();
    auto account = std::make_shared<AnalyticsTest::TestAccount>(runtime, services.DrupalUrl(), "ada", "correct horse");
    Tessary::TessaryStateService state(services.ActivityStateUrl(), account);
    // Stores the text with format 3 and serial 7, the values the final checks are measured
    // against.
    ASSERT_TRUE(runtime.RunUntilComplete(state.Save(progress, 3, 7)).Success);
    // Unsets the transport installed for this block, so the check does not run with it still set.
    Engine::Http::SetTransport(nullptr);
  }
  std::ostringstream out;
  EXPECT_EQ(Tools::Doctor::Run(Options("correct horse"), out), 0) << out.str();
  auto stored = services.State(uid, 30);
  ASSERT_TRUE(stored.has_value());
  // One save on top of serial 7 gives 8, while the format stays 3.
  EXPECT_EQ(stored->serialNumber, 8);
  EXPECT_EQ(stored->stateFormat, 3);
  EXPECT_EQ(stored->state, progress);
}

TEST_F(DoctorCheck, ItsTemporaryFolderIsItsOwnAndNeverAFolderFoundThere) {
  // A folder someone made in advance under a name the check could guess is left alone.
  std::filesystem::path guessed = std::filesystem::temp_directory_path() / ("vantor-doctor-" + std::to_string(::getpid()));
  std::filesystem::create_directories(guessed);
  std::ofstream(guessed / "someone-elses.txt") << "mine";
  std::ostringstream out;
  // A non-fatal check, so the folder is still removed below when the run fails.
  EXPECT_EQ(Tools::Doctor::Run(Options("correct horse"), out), 0) << out.str();
  EXPECT_TRUE(std::filesystem::exists(guessed / "someone-elses.txt"));
  std::filesystem::remove_all(guessed);
}
