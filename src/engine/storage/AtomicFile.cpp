/*
 * Replaces, reads and deletes whole files through POSIX calls, turning errno into messages for the
 * caller. Write runs a fixed chain: make the folder, fill a uniquely named sibling file, flush it,
 * close it, rename it over the target, flush the folder. A step that fails before or at the rename
 * removes the sibling again. Read sizes its buffer from fstat and then reads on until end of file.
 * The only state shared between calls is the pair of fail point variables, which Write consults
 * just before its rename.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

// Process-wide, so a fail point set by one test stays in force for later writes until it is set
// back to None.
AtomicFile::FailPoint s_failPoint = AtomicFile::FailPoint::None;
int s_writesBeforeFailing = 0;

// Reads errno at the moment of the call, so it must run before any cleanup call that could
// overwrite the value.
std::string ErrnoText() { return std::strerror(errno); }

StorageResult Fail(const std::string& path, std::string_view step, const std::string& why) {
  return StorageResult::Failure(fmt::format("Cannot write '{}': {} failed: {}", path, step, why));
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  // write may take fewer bytes than offered. With 10000 bytes and a first call that takes 4096,
  // data moves on by 4096 and left drops to 5904 for the next round. Empty input skips the loop
  // and succeeds.
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      // A signal interrupted the call before it wrote anything, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable.
bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

StorageResult AtomicFile::Write(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // A bare file name has an empty parent path, which can be neither created nor opened; "." stands
  // for the current folder.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Fail(path, "making its folder", ec.message());

  // mkostemp fills in the X's (IsTempFileName knows the pattern).
  static constexpr char c_Suffix[] = ".tmp.XXXXXX";
  std::vector<char> tempPath(path.begin(), path.end());
  // sizeof counts the closing zero, so 12 chars are added: 5 for ".tmp.", 6 X's and the terminator
  // mkostemp needs. The vector gives it the writable buffer it fills in.
  tempPath.insert(tempPath.end(), c_Suffix, c_Suffix + sizeof(c_Suffix));
  // Creating the file beside the target keeps both on one file system in the usual case, which
  // rename requires.
  const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0) return Fail(path, "creating the temporary file", ErrnoText());
  const std::string temp(tempPath.data());

  // Takes the reason as finished text, because the unlink inside may change errno.
  auto abandon = [&](std::string_view step, const std::string& why) {
    ::unlink(temp.c_str());
    return Fail(path, step, why);
  };
  if (!WriteAll(fd, bytes)) {
    // Captured before close, which may set errno itself.
    const std::string why = ErrnoText();
    ::close(fd);
    return abandon("writing", why);
  }
  // The data must reach the disk before the rename. Otherwise a power cut could leave the new name
  // pointing at missing or partial contents.
  if (::fsync(fd) != 0) {
    const std::string why = ErrnoText();
    ::close(fd);
    return abandon("flushing", why);
  }
  if (::close(fd) != 0) return abandon("closing", ErrnoText());
  if (s_failPoint == FailPoint::BeforeRename) {
    // With a count of 2, two writes reach this point and pass, taking it to 0; the third and later
    // ones stop here.
    if (s_writesBeforeFailing <= 0) return abandon("renaming", "stopped before the rename (test)");
    --s_writesBeforeFailing;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("renaming", ErrnoText());
  if (!SyncFolder(folder)) return Fail(path, "flushing its folder", ErrnoText());
  return StorageResult::Success();
}

std::optional<std::string> AtomicFile::Read(const std::string& path, std::string* error, std::size_t maxBytes) {
  // Straight into a string of the file's size: a start reads dozens of files (scenes, templates,
  // cached pictures and sounds), and a stream copy through a string buffer cost a copy and a
  // growth per file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = fmt::format("'{}' cannot be opened: {}", path, ErrnoText());
    return std::nullopt;
  }
  // Closes the descriptor on every return path below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Opening a folder read-only succeeds on POSIX, so folders have to be turned away here.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    if (error) *error = fmt::format("'{}' cannot be read", path);
    return std::nullopt;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0);
  if (size > maxBytes) {
    if (error) *error = fmt::format("'{}' is too large ({} bytes; at most {} are read)", path, size, maxBytes);
    return std::nullopt;
  }
  std::string contents(static_cast<std::size_t>(size), '\0');
  std::size_t used = 0;
  const auto readInto = [&](char* into, std::size_t room) -> ssize_t {
    for (;;) {
      const ssize_t got = ::read(fd, into, room);
      if (got >= 0 || errno != EINTR) return got;
    }
  };
  while (used < contents.size()) {
    const ssize_t got = readInto(contents.data() + used, contents.size() - used);
    if (got < 0) {
      if (error) *error = fmt::format("'{}' cannot be read", path);
      return std::nullopt;
    }
    if (got == 0) break;  // it shrank meanwhile
    used += static_cast<std::size_t>(got);
  }
  contents.resize(used);
  // Past the size the file reported: it grew meanwhile, or it reports none (/proc, a pipe).
  char chunk[4096];
  for (;;) {
    const ssize_t got = readInto(chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (error) *error = fmt::format("'{}' cannot be read", path);
      return std::nullopt;
    }
    // Subtracting keeps the check free of overflow, as contents never exceeds maxBytes. With a
    // limit of 100 and 98 bytes held, a chunk of 3 is more than the remaining 2 and the read
    // fails.
    if (static_cast<std::size_t>(got) > maxBytes - contents.size()) {
      if (error) *error = fmt::format("'{}' is too large (more than {} bytes are read at most)", path, maxBytes);
      return std::nullopt;
    }
    contents.append(chunk, static_cast<std::size_t>(got));
  }
  return contents;
}

StorageResult AtomicFile::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return StorageResult::Success();
    return StorageResult::Failure(fmt::format("Cannot delete '{}': {}", path, ErrnoText()));
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  SyncFolder(folder.empty() ? "." : folder);
  return StorageResult::Success();
}

bool AtomicFile::Exists(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a regular file counts. A folder, or a path that cannot be
  // examined, answers false.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool AtomicFile::IsTempFileName(std::string_view fileName) {
  constexpr std::string_view c_Marker = ".tmp.";
  constexpr std::size_t c_Unique = 6;  // mkostemp's X's
  // The suffix alone is 11 characters, and <= demands at least one more in front: ".tmp.Ab12Cd" is
  // refused, "a.tmp.Ab12Cd" goes on.
  if (fileName.size() <= c_Marker.size() + c_Unique) return false;
  // For "Preferences.json.tmp.Ab12Cd", 27 characters long, the marker is taken from position 27 -
  // 6 - 5 = 16.
  const std::string_view marker = fileName.substr(fileName.size() - c_Unique - c_Marker.size(), c_Marker.size());
  if (marker != c_Marker) return false;
  for (char c : fileName.substr(fileName.size() - c_Unique)) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

void AtomicFile::SetFailPointForTests(FailPoint point, int writesFirst) {
  s_failPoint = point;
  s_writesBeforeFailing = writesFirst;
}

}  // namespace engine
