/*
 * Runs an httplib server on a loopback port for as long as the object lives. The constructor makes
 * a temporary folder, writes a certificate and key there if TLS is wanted, registers the caller's
 * routes, binds, and only then starts the thread that serves. The destructor goes the other way:
 * it stops the server, joins the thread and deletes the folder, so the certificate file is gone
 * once the peer is.
 */
#include "loopback_peer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace VantorTest {
namespace {

void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is passed as issuer and as subject, because it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) throw std::runtime_error("Cannot make a certificate extension");
  // X509_add_ext stores a copy, so the extension is still ours to free; -1 appends it.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files.
void MakeCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  // The field counts from zero: 2 means version 3, the one that allows extensions.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Valid from a minute ago, which tolerates small clock differences, until an hour from now.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
  // Clients match an IP address in a URL against IP entries of this extension.
  AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
  // Signed last, since the signature covers everything set above.
  X509_sign(certificate, key, EVP_sha256());
  FILE* out = std::fopen(certFile.c_str(), "w");
  PEM_write_X509(out, certificate);
  std::fclose(out);
  out = std::fopen(keyFile.c_str(), "w");
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  X509_free(certificate);
  EVP_PKEY_free(key);
}

}  // namespace

LoopbackPeer::LoopbackPeer(const std::function<void(httplib::Server&)>& routes, bool tls) : tls_(tls) {
  // mkdtemp replaces the X characters in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "vantor-peer-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  if (tls) {
    MakeCertificate(folder_ / "cert.pem", folder_ / "key.pem");
    server_ = std::make_unique<httplib::SSLServer>((folder_ / "cert.pem").c_str(), (folder_ / "key.pem").c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  routes(*server_);
  // Binding here, not on the thread, makes the port known to Url() when the constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("The loopback peer cannot listen");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LoopbackPeer::~LoopbackPeer() {
  // stop() only reaches a server that has begun listening.
  while (!server_->is_running()) std::this_thread::yield();
  server_->stop();
  thread_.join();
  std::error_code ignored;
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  std::filesystem::remove_all(folder_, ignored);
}

std::string LoopbackPeer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace VantorTest
