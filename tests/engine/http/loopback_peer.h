// A small HTTP or HTTPS server on a free 127.0.0.1 port, run on its own thread, for transport tests.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace VantorTest {

class LoopbackPeer {
 public:
  // Registers the routes, then listens. With tls, serves https with a freshly made self-signed
  // certificate for 127.0.0.1 (CertificateFile() names it, for a client that should trust it).
  explicit LoopbackPeer(const std::function<void(httplib::Server&)>& routes, bool tls = false);
  ~LoopbackPeer();
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;  // "http(s)://127.0.0.1:PORT" + path
  std::filesystem::path CertificateFile() const { return folder_ / "cert.pem"; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  bool tls_ = false;
};

}  // namespace VantorTest
