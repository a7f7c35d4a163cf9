// Files of the current directory as DOS programs see them: names without regard
// to case, numbered handles, text files read item by item and written line by
// line, raw bytes at fixed offsets. Every failure throws DosError with the
// system's message; a failure to open names the file, and, when something is
// there that is no plain file (a folder, a pipe, a device), what it is.
//
// Nothing is ever written through a symbolic link: a file rewritten whole
// replaces the link itself, and a link opened for bytes reads the file it
// leads to but refuses to write it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace talvanor {

// Makes `bytes` the whole contents of `path`: written in one go to a
// temporary file beside it (".talvanor-XXXXXX"), flushed to the disk and
// renamed over the old file, so that a reader sees the old file or the whole
// new one. A symbolic link at `path` is replaced, never followed. Throws DosError.
// With Flush::kNone the file is not waited for on the disk: for files that
// can be made again from others (a site's pages), where thousands of waits
// would cost more than the writing; a crash of the program still leaves the
// old file or the whole new one.
enum class Flush { kToDisk, kNone };
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, Flush flush = Flush::kToDisk);

// Writes `bytes` straight into the pipe or device at `path`, which holds no
// file to replace; a pipe no one reads is refused at once, never waited on.
// Throws DosError.
void WriteIntoStream(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files of ReplaceFile that programs killed while
// writing left in `directory`; those of programs still writing stay.
void RemoveAbandonedTemporaryFiles(const std::filesystem::path& directory);

// An exclusive hold on a file, kept until the object goes (or the program
// dies): see DosFiles::TryLock.
class FileLock {
 public:
  explicit FileLock(int fd, std::function<void()> on_release = {}) : fd_(fd), on_release_(std::move(on_release)) {}
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
  std::function<void()> on_release_;
};

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path directory);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

  // The directory is listed once and then known from the program's own
  // creations, renames and deletions: Forget at every program start, and
  // after a program outside the game has run, lists it again when next needed.
  void ForgetListing() { names_.Forget(); }
  // How often the directory was listed (for the tests).
  uint64_t listings() const { return names_.listings(); }

  // The real file a DOS name stands for: an existing file whose name matches
  // without regard to case (or a short alias such as LONGNA~1.WAR given by
  // ListDirectory); for a new file, the name in lower case. Trailing blanks
  // are not part of a name.
  std::filesystem::path Resolve(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // A name with folders ("armies/alpha.war", "/home/ann/x.war") that the
  // player gave on the command line: from now on it names that path from the
  // directory, its folders as given and only the file's own name without
  // regard to case. Names from anywhere else stay inside the directory.
  void AcceptPlayerPath(std::string_view name);

  // ReplaceFile on the file `name`.
  void Replace(std::string_view name, std::string_view bytes);
  // Rewrites the file `name` whole from what it holds now: `change` is given
  // its bytes (at most `max_bytes`; none for a new file) and gives the new
  // ones, while this program holds the file as LockExclusive does, so that no
  // record another program adds falls between the read and the rewrite.
  void ReplaceHeld(std::string_view name, size_t max_bytes,
                   const std::function<std::string(const std::string& current)>& change);
  // Removes the temporary files that programs killed while writing left;
  // those of programs still writing are locked and stay.
  void RemoveAbandonedTemporaryFiles();

  // The bare listing: names of the files matching a DOS pattern ("*.war"),
  // in capitals, in directory order (sorted here, for a stable order). A
  // name that is not a valid 8.3 name is listed as its short alias.
  std::vector<std::string> ListDirectory(std::string_view pattern);

  // Makes a short alias name the file `real_name` until ForgetKeptAliases,
  // whatever file the directory listing gives that alias now (a tournament
  // keeps fighting its own entrants when new files shift the aliases). The
  // alias names nothing else while the file is gone.
  void KeepAlias(std::string_view alias, std::string real_name);
  void ForgetKeptAliases();

  // An exclusive hold on the file `name` (created when missing) for one
  // program at a time; nullopt while another program holds it.
  // The lock must go before this object.
  std::unique_ptr<FileLock> TryLock(std::string_view name);
  // Whether a program of this game run (one that called the one asking) holds
  // the file `name` through TryLock.
  bool HeldHere(std::string_view name) const;

  // --- handles (numbers 1-15)
  void OpenForReading(std::string_view name, int handle);
  void OpenForWriting(std::string_view name, int handle);  // whole-file rewrite: new file renamed over the old on Close
  // Read/write at offsets; creates an empty file. A symbolic link is opened
  // for reading only: see Writable.
  void OpenForBytes(std::string_view name, int handle);
  // False for a handle opened for bytes through a symbolic link: writes to it
  // fail with "Path/File access error".
  bool Writable(int handle);
  // Waits until no other program holds the handle's file, then holds it
  // until Close: a read, change and write of a record in between is never
  // mixed with another program's.
  void LockExclusive(int handle);
  void Close(int handle);
  void CloseAll();
  void DeleteFile(std::string_view name);

  float ReadNumber(int handle);
  std::string ReadText(int handle);
  std::string ReadLine(int handle);  // a whole line, commas included
  bool AtEnd(int handle);
  void WriteNumber(int handle, float value);
  void WriteText(int handle, std::string_view text);
  int64_t FileLength(int handle);
  float ReadFloatAt(int handle, int64_t offset);   // beyond the end of the file: 0
  void WriteFloatAt(int handle, int64_t offset, float value);  // written and flushed in place
  std::string ReadTextAt(int handle, int64_t offset, int count);  // beyond the end: blanks
  // Up to `count` bytes from `offset` in one read; fewer at the end of the file.
  std::vector<uint8_t> ReadBytesAt(int handle, int64_t offset, int64_t count);

 private:
  struct Open;
  Open& Get(int handle);
  // The real name (in the directory) a DOS name stands for; see Resolve.
  std::string RealName(std::string_view dos_name) const;
  bool IsPlayerPath(std::string_view real_name) const;
  // The listing learns of a file the program made in the directory.
  void NoteAdded(const std::filesystem::path& path);
  std::filesystem::path directory_;
  dos_names::DirectoryNames names_;
  std::map<int, std::unique_ptr<Open>> open_;
  std::map<std::string, std::string> aliases_;  // ALIAS~1.WAR -> real name
  std::map<std::string, std::string> kept_aliases_;
  std::set<std::string> player_paths_;  // as aliases_, but whether the file is there or not
  // Real names of the files TryLock holds, shared with the locks.
  std::shared_ptr<std::set<std::string>> held_ = std::make_shared<std::set<std::string>>();
};

}  // namespace talvanor
