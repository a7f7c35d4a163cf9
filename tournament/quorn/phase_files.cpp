#include "tournament/quorn/phase_files.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"
#include "tournament/quorn/standings.h"
#include "tournament/quorn/text_file.h"

namespace talvanor::quorn {

namespace {

constexpr int kFile = 1;
constexpr const char* kListFile = "warlist.dat";
// The runner's progress bar counts the length of the list above this.
constexpr int kListFloorBytes = 28;
// A list the runner found longer than this (made by hand) is measured as if it
// were this long, so that quorn never writes more than this.
constexpr int kLongestList = 1 << 20;

int ListLength(DosFiles& files) {
  if (!files.Exists(kListFile)) return 0;
  files.OpenForReading(kListFile, kFile);
  const int64_t length = files.FileLength(kFile);
  files.Close(kFile);
  return static_cast<int>(std::min<int64_t>(length, kLongestList));
}

// Lines that take `length` bytes (0, or 2 or more) with their line ends: the
// pairings that fit, then a line of blanks that fills up.
std::vector<std::string> FittedList(const std::vector<std::string>& pairings, size_t length) {
  std::vector<std::string> lines;
  if (length < 2) return lines;
  size_t used = 0;
  for (const auto& line : pairings) {
    if (used + line.size() + 2 > length - 2) break;  // room for the filling line
    lines.push_back(line);
    used += line.size() + 2;
  }
  lines.emplace_back(length - 2 - used, ' ');
  return lines;
}

}  // namespace

void WriteFinishMark(DosFiles& files, float mark) {
  files.OpenForWriting("final.dat", kFile);
  files.WriteNumber(kFile, mark);
  files.Close(kFile);
}

std::string BattleCommand(const Tournament& t, const ScheduledBattle& b) {
  return "vostrel " + b.south + " " + b.north + " 0 " + std::to_string(t.display_mode) + " 1";
}

std::vector<std::string> PhaseBatch(const Tournament& t) {
  std::vector<std::string> lines;
  for (int number : t.PendingBattles()) {
    const ScheduledBattle& b = t.battles[number - 1];
    lines.push_back("quorn fight " + std::to_string(number) + " " + b.south + " " + b.north);
  }
  return lines;
}

void ClearPhaseBatch(DosFiles& files) { WriteLines(files, "trun.bat", {}); }

void MeasureProgress(DosFiles& files, Tournament& t, int open_before) {
  ProgressMeasure& p = t.progress;
  const int found = ListLength(files);
  if (found != p.list_bytes) {
    // The runner (started since quorn last wrote the list) measures from here.
    p.from_bytes = found;
    p.from_open = open_before;
  }
  const int64_t open = std::clamp(t.OpenBattles(), 0, p.from_open);
  const int64_t span = std::abs(p.from_bytes - kListFloorBytes);
  // Rounded up, so that the bar is full only when every battle is fought.
  const int64_t part = p.from_open == 0 ? 0 : (span * open + p.from_open - 1) / p.from_open;
  p.list_bytes = kListFloorBytes + static_cast<int>(p.from_bytes < kListFloorBytes ? -part : part);
  if (p.list_bytes == 1) p.list_bytes = 0;  // a text file of lines has no 1-byte form
}

void WriteProgressList(DosFiles& files, const Tournament& t) {
  // Before any measure (a tournament of an older quorn.dat): the pairings as they are.
  const std::vector<std::string> pairings = t.Pairings(false);
  WriteLines(files, kListFile,
             t.progress.list_bytes < 0 ? pairings : FittedList(pairings, static_cast<size_t>(t.progress.list_bytes)));
}

void WriteRunnerFiles(DosFiles& files, const Tournament& t) {
  if (t.Complete()) {
    WriteLines(files, "tstats.dat", StatisticsLines(t));
    ClearPhaseBatch(files);
    // The runner measures a new tournament against the list as it finds it
    // before quorn sets that tournament up: leave the whole list of this one,
    // never 28 bytes long, where the runner's measure has nothing to count.
    std::vector<std::string> whole = t.Pairings(true);
    size_t length = 0;
    for (const auto& line : whole) length += line.size() + 2;
    if (length == kListFloorBytes) whole.emplace_back();
    WriteLines(files, kListFile, whole);
    WriteFinishMark(files, 1);
    return;
  }
  WriteLines(files, "trun.bat", PhaseBatch(t));
  WriteProgressList(files, t);
  WriteFinishMark(files, 0);
}

std::optional<Tournament> LoadTournament(DosFiles& files) {
  const auto lines = ReadLines(files, kStateFile);
  if (lines.empty()) return std::nullopt;
  return FromLines(lines);
}

void SaveTournament(DosFiles& files, const Tournament& t) { WriteLines(files, kStateFile, ToLines(t)); }

}  // namespace talvanor::quorn
