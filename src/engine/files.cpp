/*
 * Reads and writes whole files through POSIX descriptors, and leaves queries, folder creation,
 * deletion, renames and listing to std::filesystem. WriteAllText and WriteAllTextUnsynced share
 * ReplaceWhole, which fills a temporary file and renames it over the target, while WriteDurable
 * writes in place. Failures come back as a false or empty result, and the reason goes into *error
 * when the caller passed a pointer. The folder overrides and the after-write hook are process-wide
 * state, and successful writes, deletes and renames report to the hook through Changed.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/random.h"

namespace Engine::Files {

namespace {
std::optional<Path> persistentOverride;
std::optional<Path> readOnlyOverride;
AfterWriteHook afterWrite;

// Tells the after-write hook about a change; passes the operation's result through.
bool Changed(bool ok, const Path& path) {
  // The hook is tested first because calling an empty std::function throws.
  if (ok && afterWrite) afterWrite(path);
  return ok;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// write may take fewer bytes than offered, so the loop goes on from done: if 4 of 10 bytes are
// taken, the next call offers 6 from offset 4. A call interrupted by a signal is repeated. Empty
// text writes nothing and succeeds.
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

// Flushing a file does not flush its name in the folder, so a new or renamed entry needs this as
// well. A bare file name has an empty parent path, which stands for the current folder.
void SyncDirectory(const Path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

Path PersistentDataPath() {
  // The override wins over the environment. Variables that are set but empty count as unset, and
  // the last fallback is relative to the working directory.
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
void SetAfterWriteHook(AfterWriteHook hook) { afterWrite = std::move(hook); }

std::optional<std::string> ReadAllText(const Path& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  // The open descriptor is examined, not the path, so the check and the read concern the same
  // file. Opening a folder read-only succeeds, so folders have to be caught here.
  const bool statFailed = ::fstat(fd, &info) != 0;
  if (statFailed || !S_ISREG(info.st_mode)) {
    // The reason is built before close, which may change errno.
    std::string reason = statFailed ? std::string(std::strerror(errno))
                         : S_ISDIR(info.st_mode) ? std::string("it is a folder, not a file")
                                                 : std::string("it is not a regular file");
    ::close(fd);
    SetError(error, "cannot read " + path.string() + ": " + reason);
    return std::nullopt;
  }
  // One read of the size the file has (in chunks only for files that report no size, as /proc does).
  const bool sized = info.st_size > 0;
  // With a known size the buffer fits exactly and the loop stops when it is full. Otherwise it
  // starts at 4096 and doubles: a 5000-byte text fills 4096, grows the buffer to 8192, reaches
  // done = 5000 and ends at the read that returns 0.
  std::string text(sized ? static_cast<size_t>(info.st_size) : 4096, '\0');
  size_t done = 0;
  while (!sized || done < text.size()) {
    if (done == text.size()) text.resize(text.size() * 2);
    ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int savedErrno = errno;
      ::close(fd);
      SetError(error, "cannot read " + path.string() + ": " + std::strerror(savedErrno));
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // Cuts the unused zero bytes, left when the file shrank during the read or the growing buffer
  // was not filled.
  text.resize(done);
  return text;
}

namespace {
// Writes text into a new temporary file beside path (flushed to disk when sync) and renames it over path.
bool ReplaceWhole(const Path& path, std::string_view text, bool sync, std::string* error) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".tmp-%08x", Random::Global().Next32());
  // The temporary file lies in the target's own folder because rename replaces a file atomically
  // only within one file system. The random suffix keeps writers of the same path apart.
  Path temp = path;
  temp += suffix;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot create " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  // The flush has to come before the rename; otherwise a power cut could leave the new name
  // pointing at content that never reached the disk.
  bool ok = WriteAllToFd(fd, text) && (!sync || ::fsync(fd) == 0);
  int savedErrno = errno;
  // close stands on the left of && so that the descriptor is released even after a failed write.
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
  // Done after the rename, since it is the renamed entry that must reach the disk.
  if (sync) SyncDirectory(path.parent_path());
  return true;
}
}  // namespace

bool WriteAllText(const Path& path, std::string_view text, std::string* error) {
  return Changed(ReplaceWhole(path, text, true, error), path);
}

bool WriteAllTextUnsynced(const Path& path, std::string_view text, std::string* error) {
  return Changed(ReplaceWhole(path, text, false, error), path);
}

bool SyncFile(const Path& path, std::string* error) {
  // fsync flushes the file itself, not just what this descriptor wrote, so a read-only descriptor
  // serves for data written earlier.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  int savedErrno = errno;
  ::close(fd);
  if (!ok) {
    SetError(error, "cannot flush " + path.string() + ": " + std::strerror(savedErrno));
    return false;
  }
  SyncDirectory(path.parent_path());
  return true;
}

bool WriteDurable(const Path& path, std::string_view text, std::string* error) {
  // O_TRUNC drops the old content at once, so a crash midway leaves a partial file. Use it on
  // names that nobody reads before the rename.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot create " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  bool ok = WriteAllToFd(fd, text) && ::fsync(fd) == 0;
  int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) SetError(error, "cannot write " + path.string() + ": " + std::strerror(savedErrno));
  return Changed(ok, path);
}

// Unlike SyncDirectory, this reports a folder that cannot be opened or flushed.
bool SyncFolder(const Path& folder, std::string* error) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "cannot open folder " + folder.string() + ": " + std::strerror(errno));
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  int savedErrno = errno;
  ::close(fd);
  if (!ok) SetError(error, "cannot flush folder " + folder.string() + ": " + std::strerror(savedErrno));
  return ok;
}

// The error_code overloads here and below return false instead of throwing, so a path that cannot
// be examined counts as absent.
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
  // create_directories also returns false when the folder already exists, so its result is ignored
  // and success is judged by the error code and by the folder being there.
  if (ec || !IsDirectory(path)) {
    SetError(error, "cannot create folder " + path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool Delete(const Path& path, std::string* error) {
  std::error_code ec;
  // A missing file gives false without an error, so Delete still succeeds but the hook stays
  // silent.
  const bool removed = std::filesystem::remove(path, ec);
  if (ec) {
    SetError(error, "cannot delete " + path.string() + ": " + ec.message());
    return false;
  }
  Changed(removed, path);  // nothing changed when there was no file
  return true;
}

bool Rename(const Path& from, const Path& to, std::string* error) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    SetError(error, "cannot rename " + from.string() + ": " + ec.message());
    return false;
  }
  // Changed(true, ...) returns true, so the hook runs for both paths, the old one first.
  return Changed(true, from) && Changed(true, to);
}

std::vector<Path> ListFiles(const Path& folder, std::string_view extension) {
  std::vector<Path> out;
  std::error_code ec;
  // A folder that cannot be opened sets ec in the constructor, which ends the loop before its
  // first pass.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // The comparison includes the dot and is case-sensitive; only the last extension counts, so
    // "a.tar.gz" matches ".gz".
    if (!extension.empty() && it->path().extension() != extension) continue;
    out.push_back(it->path());
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace Engine::Files
