// A plain blocking HTTP client and a shared running server for the tests of vantor-services.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "service_harness/service_harness.h"

namespace Vantor::Testing {

struct Reply {
  int status = 0;  // 0: no connection
  std::string body;
  std::multimap<std::string, std::string> headers;
  nlohmann::ordered_json Json() const { return nlohmann::ordered_json::parse(body, nullptr, false); }
  std::string Message() const;  // the body's "message", or "" when it has none
};

// Sends one request to 127.0.0.1:port; headers are name/value pairs.
Reply Send(int port, const std::string& method, const std::string& path, const std::string& body = "",
           const std::multimap<std::string, std::string>& headers = {},
           const std::string& contentType = "application/json");

// One server for all tests of a suite, and a logged-in account on it.
class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;  // skips when the storage asked for cannot be had here
  static ServiceHarness& Services() { return *services_; }
  int Port() const { return services_->Port(); }
  // Logs name in with password and gives the session id.
  std::string LoginToken(const std::string& name, const std::string& password);
  Reply Get(const std::string& path, const std::multimap<std::string, std::string>& headers = {}) {
    return Send(Port(), "GET", path, "", headers);
  }
  Reply Post(const std::string& path, const std::string& body,
             const std::multimap<std::string, std::string>& headers = {}) {
    return Send(Port(), "POST", path, body, headers);
  }
  static std::multimap<std::string, std::string> Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
  }

  static std::unique_ptr<ServiceHarness> services_;
};

}  // namespace Vantor::Testing
