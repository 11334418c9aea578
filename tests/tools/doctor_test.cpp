// `vantor-tool doctor` against the reference services over loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "doctor/doctor_check.h"
#include "service_harness/service_harness.h"

namespace {
class DoctorCheck : public ::testing::Test {
 protected:
  Vantor::Testing::ServiceHarness services;
  int uid = services.AddUser("ada", "correct horse");

  Tools::Doctor::Options Options(const std::string& password) {
    std::filesystem::path config = services.Folder() / "doctor-config.json";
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
  EXPECT_EQ(Statuses(out.str()), (std::vector<std::string>{"config OK", "login OK", "load OK", "save OK", "event OK",
                                                           "upload OK"}))
      << out.str();
  EXPECT_EQ(out.str().find("correct horse"), std::string::npos) << "the password is never printed";

  auto state = services.State(uid, 30);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->serialNumber, 1);
  auto events = services.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].eventName, "doctorCheck");
  EXPECT_EQ(events[0].userId, uid);
}

TEST_F(DoctorCheck, FailedStepsEndTheCheckWithExitStatusOne) {
  std::ostringstream wrong;
  EXPECT_EQ(Tools::Doctor::Run(Options("wrong"), wrong), 1);
  EXPECT_EQ(Statuses(wrong.str())[1], "login FAILED") << wrong.str();
  EXPECT_NE(wrong.str().find("Invalid credentials!"), std::string::npos);
  EXPECT_EQ(Statuses(wrong.str())[5], "upload SKIPPED");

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
