// Files of the current directory as DOS programs see them: names without regard
// to case, numbered handles, text files read item by item and written line by
// line, raw bytes at fixed offsets. Every failure throws DosError with the
// system's message.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talvanor {

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path directory);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

  // The real file a DOS name stands for: an existing file whose name matches
  // without regard to case (or a short alias such as LONGNA~1.WAR given by
  // ListDirectory); for a new file, the name in lower case. Trailing blanks
  // are not part of a name.
  std::filesystem::path Resolve(std::string_view name) const;
  bool Exists(std::string_view name) const;

  // The bare listing: names of the files matching a DOS pattern ("*.war"),
  // in capitals, in directory order (sorted here, for a stable order). A
  // name that is not a valid 8.3 name is listed as its short alias.
  std::vector<std::string> ListDirectory(std::string_view pattern);

  // --- handles (numbers 1-15)
  void OpenForReading(std::string_view name, int handle);
  void OpenForWriting(std::string_view name, int handle);  // whole-file rewrite: new file renamed over the old on Close
  void OpenForBytes(std::string_view name, int handle);    // read/write at offsets; creates an empty file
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
  std::filesystem::path directory_;
  std::map<int, Open*> open_;
  std::map<std::string, std::string> aliases_;  // ALIAS~1.WAR -> real name
};

}  // namespace talvanor
