#include "tournament/quorn/phase_files.h"

#include "platform/files.h"
#include "tournament/quorn/standings.h"
#include "tournament/quorn/text_file.h"

namespace talvanor::quorn {

namespace {

constexpr int kFile = 1;

}  // namespace

void WriteFinishMark(DosFiles& files, float mark) {
  files.OpenForWriting("final.dat", kFile);
  files.WriteNumber(kFile, mark);
  files.Close(kFile);
}

std::vector<std::string> PhaseBatch(const Tournament& t) {
  std::vector<std::string> lines;
  for (int number : t.PendingBattles()) {
    const Battle& b = t.battles[number - 1];
    const std::string armies = b.south + " " + b.north;
    lines.push_back("vostrel " + armies + " 0 " + std::to_string(t.display_mode) + " 1");
    lines.push_back("quorn result " + std::to_string(number) + " " + armies);
  }
  return lines;
}

void ClearPhaseBatch(DosFiles& files) { WriteLines(files, "trun.bat", {}); }

void WriteRunnerFiles(DosFiles& files, const Tournament& t) {
  if (t.Complete()) {
    WriteLines(files, "tstats.dat", StatisticsLines(t));
    ClearPhaseBatch(files);
    // The runner measures a new tournament against the list as it finds it
    // before quorn sets that tournament up: leave the whole list of this one.
    WriteLines(files, "warlist.dat", t.Pairings(true));
    WriteFinishMark(files, 1);
    return;
  }
  WriteLines(files, "trun.bat", PhaseBatch(t));
  WriteLines(files, "warlist.dat", t.Pairings(false));
  WriteFinishMark(files, 0);
}

std::optional<Tournament> LoadTournament(DosFiles& files) {
  const auto lines = ReadLines(files, kStateFile);
  if (lines.empty()) return std::nullopt;
  return FromLines(lines);
}

void SaveTournament(DosFiles& files, const Tournament& t) { WriteLines(files, kStateFile, ToLines(t)); }

}  // namespace talvanor::quorn
