#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/ascii.h"
#include "platform/bounded_file.h"
#include "platform/dos_names.h"
#include "platform/file_finder.h"
#include "platform/internal.h"
#include "platform/number_format.h"
#include "platform/types.h"

namespace talvanor {

namespace fs = std::filesystem;
using namespace dos_names;

namespace {

// What a rewrite replaces: nothing, a plain file (whose mode the new file
// keeps) or a symbolic link.
struct OldFile {
  bool exists = false;
  bool plain = false;
  mode_t mode = 0;
};

}  // namespace

struct DosFiles::Open {
  enum class Kind { kReading, kWriting, kBytes };
  Kind kind = Kind::kReading;
  fs::path path;        // the real file
  // Reading: the file is read a piece at a time as the readers get to it, up
  // to an end-of-file mark, so a huge file costs only what is used of it.
  std::string data;      // Reading: the bytes read and not yet passed over; Writing: the new contents
  size_t position = 0;   // Reading: the next byte to read, in `data`
  bool at_file_end = false;  // Reading: nothing more will come from the file
  int fd = -1;               // Reading and Bytes
  bool writable = true;      // Bytes: false through a symbolic link
  OldFile old;               // Writing: the file the new contents replace

  // Reading: whether byte `pos` of `data` is there, reading more of the file as needed.
  bool Has(size_t pos) {
    while (pos >= data.size() && !at_file_end) ReadMore();
    return pos < data.size();
  }
  // Reading: lets go of the bytes before `position`, which no reader needs again.
  void Forget() {
    if (position < kReadPiece) return;
    data.erase(0, position);
    position = 0;
  }
  // Reading: passes over the characters `skip` accepts, forgetting them as it goes.
  template <typename Skip>
  void SkipWhile(Skip skip) {
    while (Has(position) && skip(data[position])) {
      ++position;
      Forget();
    }
  }
  // Reading: the item from the position up to the first character `end`
  // accepts (or the end of the file); the position moves past it.
  template <typename End>
  std::string_view TakeItem(End end) {
    const size_t start = position;
    while (Has(position) && !end(data[position])) ++position;
    return std::string_view(data).substr(start, position - start);
  }
  // Reading: after an item, blanks, then one comma or one line end (CR LF or LF).
  void SkipItemEnd();
  // Reading: appends the next piece of the file to `data`.
  void ReadMore();
  static constexpr size_t kReadPiece = 64 * 1024;

  // This entry, when it was opened for `use`; otherwise a wrong use of the handle.
  Open& For(Kind use) {
    if (kind != use) throw DosError("Bad file mode");
    return *this;
  }

  // A new entry for `name` on a free handle; files to be written must not be
  // anything but plain files.
  static std::unique_ptr<Open> Prepare(const DosFiles& files, Kind kind, std::string_view name, int handle);
};

namespace {

constexpr int kMaxHandle = 15;
constexpr int64_t kMaxOffset = 0x7FFFFFFF;  // the largest DOS file position
constexpr int kMaxTextLength = 32767;
constexpr char kEndOfFileMark = 0x1A;       // Ctrl-Z ends a DOS text file

[[noreturn]] void Fail(const char* message, std::string_view file = "", std::string detail = "") {
  throw DosError(message, std::string(file), std::move(detail));
}

// A file that is there but is no plain file (a folder, a pipe, a device):
// never opened, since reading a pipe could wait for ever and a device never
// end. Standard error says what it is.
[[noreturn]] void FailNotAFile(const char* message, std::string_view file, mode_t mode) {
  Fail(message, file, NotAPlainFile(mode) + ", not a file");
}

constexpr std::string_view kTemporaryPrefix = ".talvanor-";
constexpr size_t kTemporaryNameLength = kTemporaryPrefix.size() + 6;  // mkstemp's XXXXXX
constexpr int kReplaceAttempts = 4;

// The DOS message for an operating-system failure on `file` ("" when none is named).
[[noreturn]] void FailWithErrno(int error, std::string_view file = "") {
  switch (error) {
    case ENOENT: Fail("Path not found", file);
    case ENOSPC: case EFBIG: case EDQUOT: Fail("Disk full", file);
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: Fail("Permission denied", file);
    case ELOOP: Fail("Path/File access error", file);  // a symbolic link where a file is written
    default: Fail("Device I/O error", file);
  }
}

void LockFd(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) FailWithErrno(errno);
  }
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) FailWithErrno(written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// A temporary file being written: closed, and removed unless it was renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& directory) : name_((directory / ".talvanor-XXXXXX").string()) {
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    if (fd_ < 0) FailWithErrno(errno);
  }
  ~TemporaryFile() {
    if (!renamed_) ::unlink(name_.c_str());
    ::close(fd_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  // False when a program starting between the creation and the lock took the
  // file for one a killed program left, and removed it.
  bool StillThere() const {
    struct stat st;
    return ::fstat(fd_, &st) == 0 && st.st_nlink > 0;
  }
  // Gives the errno of a failed rename, 0 on success.
  int RenameTo(const fs::path& target) {
    if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
  }

 private:
  std::string name_;
  int fd_ = -1;
  bool renamed_ = false;
};

// The file at `path`, not following a link. A directory or a device is never
// replaced; a link is, by a plain file. A refusal names the file as `shown`.
OldFile LookAt(const fs::path& path, std::string_view shown) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) FailNotAFile("Path/File access error", shown, st.st_mode);
  return {true, S_ISREG(st.st_mode) != 0, st.st_mode & 07777};
}

// Locks `fd`, opened on the file at `path`. When the file was replaced whole
// while this program waited, the new file is opened with `flags` and locked
// instead, so that what is written goes into the file of that name. Gives the
// descriptor held.
int LockCurrentFile(int fd, const fs::path& path, int flags) {
  for (;;) {
    LockFd(fd, LOCK_EX);
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 ||
        (held.st_ino == named.st_ino && held.st_dev == named.st_dev)) {
      return fd;
    }
    const int newer = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (newer < 0) return fd;
    ::close(fd);
    fd = newer;
  }
}

void WriteReplacing(const fs::path& path, std::string_view bytes, const OldFile& old, Flush flush = Flush::kToDisk) {
  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (int attempt = 1;; ++attempt) {
    TemporaryFile temp(directory);
    // Locked from (almost) its creation to its rename: a program starting
    // meanwhile leaves it alone.
    LockFd(temp.fd(), LOCK_EX);
    if (!temp.StillThere() && attempt < kReplaceAttempts) continue;
    ::fchmod(temp.fd(), old.plain ? old.mode : 0644);
    WriteAll(temp.fd(), bytes);
    // Flushed to the disk before the rename, so the new name never points at
    // data that is not there yet.
    if (flush == Flush::kToDisk && ::fdatasync(temp.fd()) != 0) FailWithErrno(errno);
    const int error = temp.RenameTo(path);
    if (error == ENOENT && !temp.StillThere() && attempt < kReplaceAttempts) continue;
    if (error != 0) FailWithErrno(error);
    return;
  }
}

}  // namespace

void ReplaceFile(const fs::path& path, std::string_view bytes, Flush flush) {
  WriteReplacing(path, bytes, LookAt(path, path.string()), flush);
}

void WriteIntoStream(const fs::path& path, std::string_view bytes) {
  const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) FailWithErrno(errno, path.string());
  // Open without waiting for a reader; once one is there, write as it reads.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  WriteAll(fd.get(), bytes);
}

namespace {

// Removes `name` in `directory` when it is a temporary file no living
// program holds: a writer locks its temporary file until the rename.
void RemoveIfAbandoned(const fs::path& directory, const std::string& name) {
  if (name.size() != kTemporaryNameLength || !name.starts_with(kTemporaryPrefix)) return;
  const fs::path path = directory / name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held, named;
  // Only a file no living program holds, and still the one of that name.
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

}  // namespace

void RemoveAbandonedTemporaryFiles(const fs::path& directory) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    RemoveIfAbandoned(directory, entry.path().filename().string());
  }
}

void DosFiles::RemoveAbandonedTemporaryFiles() {
  for (const std::string& name : names_.hidden_names()) RemoveIfAbandoned(directory_, name);
}

FileLock::~FileLock() {
  ::close(fd_);
  if (on_release_) on_release_();
}

DosFiles::DosFiles(fs::path directory) : directory_(std::move(directory)), names_(directory_) {}

DosFiles::~DosFiles() {
  // A file being rewritten and never closed is abandoned: the old file stays.
  for (auto& [handle, open] : open_) {
    if (open->fd >= 0) ::close(open->fd);
  }
}

void DosFiles::KeepAlias(std::string_view alias, std::string real_name) {
  // Kept names come from files: they never lead out of the directory.
  if (!AcceptableName(TrimName(alias)) || !AcceptableName(real_name) || real_name.front() == '.') return;
  kept_aliases_[AsciiUpper(TrimName(alias))] = std::move(real_name);
}

void DosFiles::ForgetKeptAliases() { kept_aliases_.clear(); }

void DosFiles::AcceptPlayerPath(std::string_view name) {
  if (TrimName(name).find('/') != std::string_view::npos) player_paths_.emplace(TrimName(name));
}

bool DosFiles::IsPlayerPath(std::string_view real_name) const {
  return real_name.find('/') != std::string_view::npos;
}

void DosFiles::NoteAdded(const fs::path& path) {
  if (path.parent_path() == directory_) names_.Added(path.filename().string());
}

std::string DosFiles::RealName(std::string_view dos_name) const {
  const std::string name(TrimName(dos_name));
  if (player_paths_.count(name)) {
    // Its folders as given; only the file's own name ignores case.
    const fs::path named(name);
    const fs::path folder = directory_ / named.parent_path();
    const std::optional<fs::path> found = FindInFolder(folder, named.filename().string());
    return (named.parent_path() / (found ? found->filename() : named.filename())).string();
  }
  if (!AcceptableName(name)) Fail("File not found", name);
  if (const auto kept = kept_aliases_.find(AsciiUpper(name)); kept != kept_aliases_.end()) return kept->second;
  if (std::optional<std::string> real = names_.Find(name)) return std::move(*real);
  if (name.find('~') != std::string::npos) {
    const std::string wanted = AsciiUpper(name);
    if (auto it = aliases_.find(wanted); it != aliases_.end() && names_.Contains(it->second)) return it->second;
    for (auto& [alias, real] : ListedNames(names_.names())) {
      if (alias == wanted) return std::move(real);
    }
  }
  return AsciiLower(name);
}

fs::path DosFiles::Resolve(std::string_view dos_name) const { return directory_ / RealName(dos_name); }

bool DosFiles::Exists(std::string_view name) const {
  if (player_paths_.count(std::string(TrimName(name)))) {
    std::error_code ec;
    return fs::is_regular_file(Resolve(name), ec);
  }
  if (!AcceptableName(TrimName(name))) return false;
  return names_.Contains(RealName(name));
}

void DosFiles::Replace(std::string_view name, std::string_view bytes) {
  const std::string real = RealName(name);
  ReplaceFile(directory_ / real, bytes);
  NoteAdded(directory_ / real);
}

std::vector<std::string> DosFiles::ListDirectory(std::string_view pattern) {
  std::vector<std::string> out;
  for (const auto& [listed, real] : ListedNames(names_.names())) {
    if (!WildcardMatch(pattern, real)) continue;
    out.push_back(listed);
    if (listed != AsciiUpper(real)) aliases_[listed] = real;
  }
  std::sort(out.begin(), out.end());
  return out;
}

DosFiles::Open& DosFiles::Get(int handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) Fail("Bad file mode");
  return *it->second;
}

std::unique_ptr<DosFiles::Open> DosFiles::Open::Prepare(const DosFiles& files, Kind kind, std::string_view name,
                                                        int handle) {
  if (handle < 1 || handle > kMaxHandle) Fail("Bad file mode");
  if (files.open_.count(handle)) Fail("File already open");
  auto open = std::make_unique<Open>();
  open->kind = kind;
  open->path = files.Resolve(name);
  // A link may be read, and a rewrite replaces it; anything else but a plain
  // file (a directory, a device) is never written. A rewrite looks at the old
  // file once, here.
  if (kind == Kind::kWriting) open->old = LookAt(open->path, TrimName(name));
  return open;
}

void DosFiles::OpenForReading(std::string_view name, int handle) {
  auto open = Open::Prepare(*this, Open::Kind::kReading, name, handle);
  open->fd = ::open(open->path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (open->fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) Fail("File not found", TrimName(name));
    FailWithErrno(errno, TrimName(name));
  }
  // Only a plain file is read (a directory opens too, but is no file).
  struct stat st{};
  if (::fstat(open->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(open->fd);
    FailNotAFile("File not found", TrimName(name), st.st_mode);
  }
  open_[handle] = std::move(open);
}

void DosFiles::Open::ReadMore() {
  const size_t old_size = data.size();
  data.resize(old_size + kReadPiece);
  ssize_t got;
  do {
    got = ::read(fd, data.data() + old_size, kReadPiece);
  } while (got < 0 && errno == EINTR);
  const int error = errno;
  data.resize(old_size + (got > 0 ? got : 0));
  if (got < 0) {
    at_file_end = true;
    FailWithErrno(error);
  }
  if (got == 0) at_file_end = true;
  if (const size_t mark = data.find(kEndOfFileMark, old_size); mark != std::string::npos) {
    data.resize(mark);
    at_file_end = true;
  }
}

void DosFiles::OpenForWriting(std::string_view name, int handle) {
  // The new contents are kept until Close and then replace the file whole,
  // so a reader never sees a half-written file.
  auto open = Open::Prepare(*this, Open::Kind::kWriting, name, handle);
  open_[handle] = std::move(open);
}

void DosFiles::OpenForBytes(std::string_view name, int handle) {
  auto open = Open::Prepare(*this, Open::Kind::kBytes, name, handle);
  open->fd = ::open(open->path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (open->fd < 0 && errno == ELOOP) {
    // A symbolic link: the file it leads to may be read, never written, and
    // a link that leads nowhere creates nothing.
    open->fd = ::open(open->path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (open->fd < 0 && errno == ENOENT) Fail("File not found", TrimName(name));
    open->writable = false;
  }
  if (open->fd < 0 && errno == EISDIR) FailNotAFile("Path/File access error", TrimName(name), S_IFDIR);
  if (open->fd < 0) FailWithErrno(errno, TrimName(name));
  // Anything but a plain file (a pipe, a device) is never used for bytes.
  struct stat st{};
  if (::fstat(open->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(open->fd);
    FailNotAFile("Path/File access error", TrimName(name), st.st_mode);
  }
  NoteAdded(open->path);
  open_[handle] = std::move(open);
}

bool DosFiles::Writable(int handle) { return Get(handle).For(Open::Kind::kBytes).writable; }

void DosFiles::LockExclusive(int handle) {
  Open& open = Get(handle).For(Open::Kind::kBytes);
  open.fd = LockCurrentFile(open.fd, open.path, open.writable ? O_RDWR | O_NOFOLLOW : O_RDONLY);
}

std::unique_ptr<FileLock> DosFiles::TryLock(std::string_view name) {
  const std::string real = RealName(name);
  const fs::path path = directory_ / real;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    // A lock file that is there can be held for reading too.
    const int error = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) errno = error;
  }
  if (fd < 0) FailWithErrno(errno);
  NoteAdded(path);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    ::close(fd);
    if (error == EWOULDBLOCK) return nullptr;
    FailWithErrno(error);
  }
  held_->insert(real);
  // A lock may outlive these files (a program's lock kept by its caller).
  return std::make_unique<FileLock>(fd, [held = std::weak_ptr(held_), real] {
    if (const auto names = held.lock()) names->erase(real);
  });
}

bool DosFiles::HeldHere(std::string_view name) const { return held_->count(RealName(name)) > 0; }

void DosFiles::Close(int handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return;  // closing a closed handle does nothing, as in DOS
  std::unique_ptr<Open> open = std::move(it->second);
  open_.erase(it);
  if (open->fd >= 0) ::close(open->fd);
  if (open->kind != Open::Kind::kWriting) return;
  WriteReplacing(open->path, open->data, open->old);
  NoteAdded(open->path);
}

void DosFiles::CloseAll() {
  std::optional<DosError> first_error;
  while (!open_.empty()) {
    try {
      Close(open_.begin()->first);
    } catch (const DosError& e) {
      if (!first_error) first_error = e;
    }
  }
  if (first_error) throw *first_error;
}

void DosFiles::DeleteFile(std::string_view name) {
  const std::string real = RealName(name);
  const fs::path path = directory_ / real;
  std::error_code ec;
  if (IsPlayerPath(real) ? !fs::is_regular_file(path, ec) : !names_.Contains(real)) Fail("File not found", TrimName(name));
  for (const auto& [handle, open] : open_) {
    if (open->path == path) Fail("File already open");
  }
  if (::unlink(path.c_str()) != 0) {
    if (errno != ENOENT) FailWithErrno(errno);
    names_.Removed(real);  // gone already: another program took it
    Fail("File not found", TrimName(name));
  }
  names_.Removed(real);
}

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void DosFiles::Open::SkipItemEnd() {
  SkipWhile([](char c) { return c == ' '; });
  if (!Has(position)) return;
  if (data[position] == ',') {
    ++position;
  } else if (data[position] == '\r') {
    ++position;
    if (Has(position) && data[position] == '\n') ++position;
  } else if (data[position] == '\n') {
    ++position;
  }
}

float DosFiles::ReadNumber(int handle) {
  Open& open = Get(handle).For(Open::Kind::kReading);
  open.SkipWhile([](char c) { return c == ' ' || c == '\t' || IsLineEnd(c); });
  if (!open.Has(open.position)) Fail("Input past end of file");
  const float value = NumericValue(open.TakeItem([](char c) { return c == ' ' || c == ',' || IsLineEnd(c); }));
  open.SkipItemEnd();
  return value;
}

std::string DosFiles::ReadText(int handle) {
  Open& open = Get(handle).For(Open::Kind::kReading);
  open.SkipWhile([](char c) { return c == ' '; });
  if (!open.Has(open.position)) Fail("Input past end of file");
  std::string text(open.TakeItem([](char c) { return c == ',' || IsLineEnd(c); }));
  open.SkipItemEnd();
  return text;
}

std::string DosFiles::ReadLine(int handle) {
  Open& open = Get(handle).For(Open::Kind::kReading);
  open.Forget();
  if (!open.Has(open.position)) Fail("Input past end of file");
  std::string line(open.TakeItem(IsLineEnd));
  size_t& pos = open.position;
  if (open.Has(pos) && open.data[pos] == '\r') ++pos;
  if (open.Has(pos) && open.data[pos] == '\n') ++pos;
  return line;
}

bool DosFiles::AtEnd(int handle) {
  Open& open = Get(handle).For(Open::Kind::kReading);
  return !open.Has(open.position);
}

void DosFiles::WriteNumber(int handle, float value) { WriteText(handle, FormatNumber(value) + " "); }

void DosFiles::WriteText(int handle, std::string_view text) {
  Open& open = Get(handle).For(Open::Kind::kWriting);
  open.data.append(text).append("\r\n");
}

int64_t DosFiles::FileLength(int handle) {
  Open& open = Get(handle);
  switch (open.kind) {
    case Open::Kind::kReading:
    case Open::Kind::kBytes: {
      struct stat st;
      if (::fstat(open.fd, &st) != 0) FailWithErrno(errno);
      return st.st_size;
    }
    case Open::Kind::kWriting:
      return static_cast<int64_t>(open.data.size());
  }
  return 0;
}

namespace {

// Reads what there is of `count` bytes at `offset`; the rest stays as it was.
void ReadAt(int fd, int64_t offset, char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd, bytes + done, count - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailWithErrno(errno);
    if (got == 0) return;  // beyond the end of the file
    done += got;
  }
}

void CheckOffset(int64_t offset, int64_t count) {
  if (offset < 0 || offset > kMaxOffset - count) Fail("Bad record number");
}

}  // namespace

float DosFiles::ReadFloatAt(int handle, int64_t offset) {
  Open& open = Get(handle).For(Open::Kind::kBytes);
  CheckOffset(offset, 4);
  unsigned char bytes[4] = {0, 0, 0, 0};
  ReadAt(open.fd, offset, reinterpret_cast<char*>(bytes), 4);
  const uint32_t bits = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
  return std::bit_cast<float>(bits);
}

void DosFiles::WriteFloatAt(int handle, int64_t offset, float value) {
  Open& open = Get(handle).For(Open::Kind::kBytes);
  CheckOffset(offset, 4);
  if (!open.writable) Fail("Path/File access error");
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                  static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
  // One write of the whole record, then down to the disk: a record is never
  // half old, half new. Writing past the end fills the gap with zero bytes.
  ssize_t written;
  do {
    written = ::pwrite(open.fd, bytes, 4, offset);
  } while (written < 0 && errno == EINTR);
  if (written != 4) FailWithErrno(written < 0 ? errno : ENOSPC);
  if (::fdatasync(open.fd) != 0 && errno != EINVAL) FailWithErrno(errno);
}

std::string DosFiles::ReadTextAt(int handle, int64_t offset, int count) {
  Open& open = Get(handle).For(Open::Kind::kBytes);
  if (count < 0 || count > kMaxTextLength) Fail("Illegal function call");
  CheckOffset(offset, count);
  std::string text(count, ' ');
  ReadAt(open.fd, offset, text.data(), text.size());
  return text;
}

std::vector<uint8_t> DosFiles::ReadBytesAt(int handle, int64_t offset, int64_t count) {
  Open& open = Get(handle).For(Open::Kind::kBytes);
  if (count < 0) Fail("Illegal function call");
  CheckOffset(offset, count);
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(open.fd, bytes.data() + done, bytes.size() - done, offset + static_cast<int64_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailWithErrno(errno);
    if (got == 0) break;  // the end of the file
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

void DosFiles::ReplaceHeld(std::string_view name, size_t max_bytes,
                           const std::function<std::string(const std::string& current)>& change) {
  const std::string real = RealName(name);
  const fs::path path = directory_ / real;
  std::string current;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // A link is replaced, never followed, as by Replace: its file's bytes are not this file's.
  if (fd < 0 && errno != ENOENT && errno != ELOOP) FailWithErrno(errno, TrimName(name));
  if (fd >= 0) {
    fd = LockCurrentFile(fd, path, O_RDONLY | O_NOFOLLOW);
    const UniqueFd held(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) FailWithErrno(errno, TrimName(name));
    if (!S_ISREG(st.st_mode)) FailNotAFile("Path/File access error", TrimName(name), st.st_mode);
    current.resize(std::min(static_cast<size_t>(st.st_size), max_bytes));
    ReadAt(fd, 0, current.data(), current.size());
    ReplaceFile(path, change(current));  // the lock goes with `held`, after the rename
  } else {
    ReplaceFile(path, change(current));
  }
  NoteAdded(path);
}

}  // namespace talvanor
