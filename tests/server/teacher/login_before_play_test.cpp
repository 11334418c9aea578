// vantor --login NAME: the headless game plays as an account of the services (its saves and events
// are that account's), and says why when it cannot log in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "run_program.h"
#include "service_harness/service_harness.h"
#include "source_dir.h"
#include "temp_data_folder.h"

namespace Vantor::Testing {
namespace {

class LoginBeforePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_ = std::make_unique<ServiceHarness>();
    config_ = (folder_.Path() / "vantor.json").string();
    std::ofstream(config_) << R"({"api": {"restUrl": ")" << services_->DrupalUrl()
                           << R"(", "domain": "org.example.vantor", "userEventUrl": ")" << services_->UserEventUrl()
                           << R"(", "activityStateUrl": ")" << services_->ActivityStateUrl() << R"("}})";
  }
  TestSupport::ProgramResult Play(const std::vector<std::string>& login, const std::string& input) {
    std::vector<std::string> args = {"--headless",
                                     "--autoplay",
                                     "best",
                                     "--assets",
                                     (TestSupport::SourceDir() / "assets").string(),
                                     "--data-dir",
                                     (folder_.Path() / "data").string()};
    args.insert(args.end(), login.begin(), login.end());
    return TestSupport::RunProgram(VANTOR_GAME_PATH, args, input, std::chrono::seconds(300));
  }
  TestSupport::TempDataFolder folder_;
  std::unique_ptr<ServiceHarness> services_;
  std::string config_;
};

TEST_F(LoginBeforePlayTest, PlaysAsTheAccountAndSavesAsIt) {
  int uid = services_->AddUser("ana", "ana-password");
  auto result = Play({"--config", config_, "--login", "ana"}, "ana-password\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  auto state = services_->State(uid, 30);
  ASSERT_TRUE(state);
  EXPECT_EQ(nlohmann::json::parse(state->state).value("checkpointID", 0), 3);  // the results
  bool completed = false;
  for (const auto& event : services_->Events()) {
    EXPECT_EQ(event.userId, uid) << event.eventName;
    completed = completed || event.eventName == "completeGame";
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(result.err.find("ana-password"), std::string::npos);
}

TEST_F(LoginBeforePlayTest, SaysWhyItCannotLogIn) {
  services_->AddUser("ana", "ana-password");
  struct Case {
    std::vector<std::string> args;
    std::string input, says;
  };
  for (const Case& c : {Case{{"--login", "ana"}, "ana-password\n", "--login needs --config"},
                        Case{{"--config", config_, "--login", "ana"}, "", "gave none"},
                        Case{{"--config", config_, "--login", "ana"}, "wrong-password\n", "failed"}}) {
    auto result = Play(c.args, c.input);
    EXPECT_EQ(result.exitCode, 1) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("wrong-password"), std::string::npos);
  }
}

}  // namespace
}  // namespace Vantor::Testing
