#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/random.h"

namespace Engine::Files {

namespace {
std::optional<Path> persistentOverride;
std::optional<Path> readOnlyOverride;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool WriteAllToFd(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncDirectory(const Path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

Path PersistentDataPath() {
  if (persistentOverride) return *persistentOverride;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Path(xdg) / "vantor";
  if (const char* home = std::getenv("HOME"); home && *home) return Path(home) / ".local" / "share" / "vantor";
  return Path(".vantor-data");
}
void SetPersistentDataPath(const Path& path) { persistentOverride = path; }

Path ReadOnlyDataPath() {
  if (readOnlyOverride) return *readOnlyOverride;
  if (const char* assets = std::getenv("VANTOR_ASSETS"); assets && *assets) return Path(assets);
  return Path("assets");
}
void SetReadOnlyDataPath(const Path& path) { readOnlyOverride = path; }

std::optional<std::string> ReadAllText(const Path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    SetError(error, "cannot read " + path.string());
    return std::nullopt;
  }
  return text;
}

bool WriteAllText(const Path& path, std::string_view text, std::string* error) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".tmp-%08x", Random::Global().Next32());
  Path temp = path;
  temp += suffix;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot create " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  bool ok = WriteAllToFd(fd, text) && ::fsync(fd) == 0;
  int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    SetError(error, "cannot write " + temp.string() + ": " + std::strerror(savedErrno));
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    savedErrno = errno;
    ::unlink(temp.c_str());
    SetError(error, "cannot replace " + path.string() + ": " + std::strerror(savedErrno));
    return false;
  }
  SyncDirectory(path.parent_path());
  return true;
}

bool Exists(const Path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}
bool IsFile(const Path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
bool IsDirectory(const Path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool CreateDirectories(const Path& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec || !IsDirectory(path)) {
    SetError(error, "cannot create folder " + path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool Delete(const Path& path, std::string* error) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) {
    SetError(error, "cannot delete " + path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool Rename(const Path& from, const Path& to, std::string* error) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    SetError(error, "cannot rename " + from.string() + ": " + ec.message());
    return false;
  }
  return true;
}

std::vector<Path> ListFiles(const Path& folder, std::string_view extension) {
  std::vector<Path> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (!extension.empty() && it->path().extension() != extension) continue;
    out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace Engine::Files
