/*
 * Maps the plain files of a Linux directory onto DOS naming. FileNames lists the files sorted and
 * sets dot-files apart. ListedNames gives each file a listed name: its own name in capitals when
 * that is a valid 8.3 name, otherwise an alias NAME~k.EXT. WildcardMatch filters names without
 * regard to case. DirectoryNames keeps one sorted listing in mutable state, filled on first use by
 * names() and then patched by Added and Removed, so that Find and Contains can search it without
 * listing again; Forget drops it.
 */
#include "platform/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>

#include "platform/ascii.h"

namespace talvanor::dos_names {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|";

// Printable ASCII above the blank, less the forbidden set; the casts make bytes above 0x7F large
// rather than negative, so they fail the upper bound.
bool DosCharacter(char c) {
  return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x7F && kForbidden.find(c) == std::string_view::npos;
}

// The characters of a long name that can stand in its alias, in capitals.
std::string AliasPart(std::string_view part, size_t length) {
  std::string out;
  for (char c : part) {
    if (out.size() == length) break;
    // Blanks and dots are dropped rather than replaced, so "my file.v2" gives "MYFILEV2"; any
    // other refused character becomes '_', and only kept characters count toward the length.
    if (c == ' ' || c == '.') continue;
    out.push_back(DosCharacter(c) ? AsciiUpper(c) : '_');
  }
  return out;
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool IsShortName(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  // A trailing dot, as in "NAME.", makes no short name.
  if (dot != std::string_view::npos && ext.empty()) return false;
  return std::all_of(base.begin(), base.end(), DosCharacter) && std::all_of(ext.begin(), ext.end(), DosCharacter);
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // "*.*" matches every name, also one without a dot, as DOS does.
  if (pattern == "*.*") pattern = "*";
  // star remembers the last '*' and resume the name position it has swallowed up to; on a mismatch
  // the star takes one more character. For "*X" against "aX": 'a' fails against X, the star takes
  // 'a', then X matches.
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++, resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1, n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> FileNames(const fs::path& directory, std::vector<std::string>* hidden) {
  std::vector<std::string> names;
  // closedir runs on every return; a directory that cannot be opened gives an empty list.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), &::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    // Dot-names are hidden Linux files, never DOS files; "." and ".." go into neither list.
    if (entry->d_name[0] == '.') {
      const std::string_view name = entry->d_name;
      if (hidden && name != "." && name != "..") hidden->emplace_back(name);
      continue;
    }
    bool plain = entry->d_type == DT_REG;
    // DT_UNKNOWN comes from file systems that leave the type unset; fstatat without flags follows
    // a link, so a link leading nowhere or to a folder is left out.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      // A link counts by the file it leads to.
      struct stat st;
      plain = ::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (plain) names.emplace_back(entry->d_name);
  }
  // Byte order, with capitals before small letters: DirectoryNames binary-searches it, and
  // ListedNames hands out aliases in it.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::pair<std::string, std::string>> ListedNames(const std::vector<std::string>& names) {
  std::set<std::string> taken;
  std::vector<std::pair<std::string, std::string>> listed;  // (listed name, real name)
  std::vector<std::string> long_names;
  for (const auto& name : names) {
    // Short names claim their capitals before any alias is made; a name equal to one of them
    // ignoring case, such as "a.txt" after "A.TXT", fails the insert and becomes "A~1.TXT".
    if (IsShortName(name) && taken.insert(AsciiUpper(name)).second) {
      listed.emplace_back(AsciiUpper(name), name);
    } else {
      long_names.push_back(name);
    }
  }
  for (const auto& name : long_names) {
    const size_t dot = name.rfind('.');
    const std::string base = AliasPart(name.substr(0, dot == 0 ? name.size() : dot), 8);
    const std::string ext = dot == std::string::npos || dot == 0 ? "" : AliasPart(name.substr(dot + 1), 3);
    for (int k = 1;; ++k) {
      const std::string tail = std::string("~").append(std::to_string(k));
      // The tail takes room from the base: "longfilename.text" gives LONGFILE and TEX, hence
      // "LONGFI~1.TEX"; from k=10 the base keeps five characters.
      std::string alias = base.substr(0, std::min<size_t>(base.size(), 8 - tail.size())) + tail;
      if (!ext.empty()) alias += "." + ext;
      if (taken.insert(alias).second) {
        listed.emplace_back(alias, name);
        break;
      }
    }
  }
  return listed;
}

const std::vector<std::string>& DirectoryNames::names() const {
  // The hidden names are refilled together with the listing; listings_ counts each real listing.
  if (!names_) {
    hidden_.clear();
    names_ = FileNames(directory_, &hidden_);
    ++listings_;
  }
  return *names_;
}

const std::vector<std::string>& DirectoryNames::hidden_names() const {
  names();
  return hidden_;
}

std::optional<std::string> DirectoryNames::Find(std::string_view name) const {
  const std::vector<std::string>& all = names();
  // An exact name is found by binary search; otherwise the first case-insensitive match in sorted
  // order wins.
  if (std::binary_search(all.begin(), all.end(), name)) return std::string(name);
  for (const std::string& real : all) {
    if (SameIgnoringCase(real, name)) return real;
  }
  return std::nullopt;
}

bool DirectoryNames::Contains(std::string_view real_name) const {
  const std::vector<std::string>& all = names();
  return std::binary_search(all.begin(), all.end(), real_name);
}

void DirectoryNames::Added(std::string_view real_name) {
  // Not listed yet: the listing will find the file itself.
  if (!names_ || real_name.empty() || real_name[0] == '.') return;
  // Inserting at the lower bound keeps the list sorted, and a name already there is not added
  // twice.
  const auto at = std::lower_bound(names_->begin(), names_->end(), real_name);
  if (at == names_->end() || *at != real_name) names_->emplace(at, real_name);
}

void DirectoryNames::Removed(std::string_view real_name) {
  if (!names_) return;
  const auto at = std::lower_bound(names_->begin(), names_->end(), real_name);
  if (at != names_->end() && *at == real_name) names_->erase(at);
}

std::string_view TrimName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool AcceptableName(std::string_view name) {
  // The explicit length keeps the NUL byte in the set; any "..", even inside "a..b", is refused.
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace talvanor::dos_names
