#include "battle/outcome/reports.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "battle/rules/army_file.h"
#include "platform/dos_names.h"
#include "platform/number_format.h"
#include "screenkit/lettering.h"
#include "screenkit/pictures.h"

namespace talvanor {
namespace {

constexpr int kHandle = 1;
constexpr const char* kResultsFile = "results.dat";

void Line(Vostrel& v, float x, float y, float colour, std::string_view text) {
  DrawTextAt(v.m, x, y, colour, kLightBlue, text, v.settings.sound_flag);
}

void ShowReportScreen(Vostrel& v, Ending ending, std::string_view winner) {
  const BattleState& b = v.field();
  ShowQuadrantPicture(v.m, "backgr");
  Line(v, 70, 60, kYellow, "BATTLE STATUS REPORT:");
  if (ending == Ending::kSouth) {
    Line(v, 70, 110, kYellow, "               THE SOUTH ENVASION FORCE HAS WON");
  } else if (ending == Ending::kNorth) {
    Line(v, 70, 110, kYellow, "               THE NORTH ENVASION FORCE HAS WON");
  } else {
    Line(v, 70, 110, kYellow, "                 THE MAXIMUM TIME HAS ELAPSED    ");
  }
  Line(v, 70, 150, kYellow, "               CLICKS ELAPSED");
  Line(v, 420, 150, kWhite, FormatNumber(b.click_counter));
  Line(v, 70, 210, kYellow, "               NORTHERN ARMY SCORE");
  Line(v, 420, 210, kWhite, FormatNumber(b.north_score));
  Line(v, 70, 250, kYellow, "               SOUTHERN ARMY SCORE");
  Line(v, 420, 250, kWhite, FormatNumber(b.south_score));
  std::string north = "                   NORTHERN ARMY: " + v.north_file;
  std::string south = "                   SOUTHERN ARMY: " + v.south_file;
  if (ending != Ending::kSouth && ending != Ending::kNorth) {
    Line(v, 70, 290, kYellow, "                   THE WINNER IS: " + std::string(winner));
    Line(v, 70, 330, kLightGreen, "                        HIGH SCORE WINS.");
    Line(v, 70, 350, kLightGreen, north);
    Line(v, 70, 370, kLightGreen, south);
  } else {
    Line(v, 70, 330, kLightGreen, south);
    Line(v, 70, 350, kLightGreen, north);
  }
  Line(v, 70, 410, kWhite, "               --- PRESS ANY KEY TO CONTINUE ---");
}

bool IsTournamentBattle(const Vostrel& v) { return v.settings.tournament_flag == 1; }

// The winner's file name ("" after a draw) for the tournament programs.
void WriteResultsFile(Vostrel& v, std::string_view winner) {
  v.m.files.OpenForWriting(kResultsFile, kHandle);
  v.m.files.WriteText(kHandle, dos_names::TrimName(winner));
  v.m.files.Close(kHandle);
}

// A battle is in both records or in neither: when the loser's file cannot
// take the loss, the winner's win is taken back.
void RecordBattle(Vostrel& v, const std::string& winner, const std::string& loser) {
  const bool won = AddToRecord(v, winner, kWinsOffset);
  try {
    AddToRecord(v, loser, kLossesOffset);
  } catch (const DosError&) {
    if (won) AddToRecord(v, winner, kWinsOffset, -1);
    throw;
  }
}

// A tournament battle saves its result before the records and takes it back
// when they cannot be written, so that no record ever holds a battle whose
// result is lost (a disk full, a folder or an army file that cannot be
// written); the program then ends with the error.
void SaveBattle(Vostrel& v, const std::string& winner, const std::string& loser) {
  if (IsTournamentBattle(v)) WriteResultsFile(v, winner);
  if (winner.empty()) return;
  try {
    RecordBattle(v, winner, loser);
  } catch (const DosError&) {
    if (IsTournamentBattle(v)) {
      try {
        v.m.files.DeleteFile(kResultsFile);
      } catch (const DosError&) {
        // The error of the records is the one to report.
      }
    }
    throw;
  }
}

[[noreturn]] void CommonEnding(Vostrel& v) {
  v.m.ReadKey();
  bool normal = v.mode_is(DisplayMode::kPictures);
  bool tournament = IsTournamentBattle(v);
  // Only a player's battle (flag 0) waits for a key; any other flag but 1
  // restarts the battle at once.
  if (normal && v.settings.tournament_flag == 0) v.m.Wait(0);
  if (normal && tournament) v.m.Wait(2);
  if (tournament) v.m.EndProgram(0);  // results.dat is written with the records
  if (v.mode_is(DisplayMode::kText)) v.m.Wait(1);
  v.m.RunProgram("vostrel");
}

bool ShowsReport(const Vostrel& v) { return !v.mode_is(DisplayMode::kText) && !v.mode_is(DisplayMode::kStealth); }

}  // namespace

bool AddToRecord(Vostrel& v, std::string_view file_name, int64_t offset, float change) {
  if (v.partial_armies.count(std::string(file_name))) {
    std::cerr << "talvanor: " << dos_names::TrimName(file_name) << " was not a whole army file (fewer than "
              << kArmyFileLength << " bytes) when the battle began; its record is left as it is. "
              << "Make an army file of it with the designer or \"wartool make\".\n";
    return false;
  }
  DosFiles& files = v.m.files;
  files.OpenForBytes(file_name, kHandle);
  if (!files.Writable(kHandle)) {
    files.Close(kHandle);
    std::cerr << "talvanor: " << dos_names::TrimName(file_name)
              << " is a symbolic link; its record is left as it is\n";
    return false;
  }
  try {
    // Held until Close: battles ending at the same moment in other programs
    // add theirs before or after this one, never over it.
    files.LockExclusive(kHandle);
    float count = files.ReadFloatAt(kHandle, offset);
    files.WriteFloatAt(kHandle, offset, count + change);
  } catch (const DosError&) {
    files.Close(kHandle);
    throw;
  }
  files.Close(kHandle);
  return true;
}

void FinishBattle(Vostrel& v, Ending ending) {
  v.trace.End(EndingName(ending), v.field());
  const bool south_won = ending == Ending::kSouth || ending == Ending::kTimeSouth;
  const bool north_won = ending == Ending::kNorth || ending == Ending::kTimeNorth;
  // A draw names no winner, shows no report and records nothing (NOT-BUGS.md).
  std::string winner;
  std::string loser;
  if (south_won || north_won) {
    winner = south_won ? v.south_file : v.north_file;
    loser = south_won ? v.north_file : v.south_file;
    if (ShowsReport(v)) ShowReportScreen(v, ending, winner);
  }
  SaveBattle(v, winner, loser);
  CommonEnding(v);
}

}  // namespace talvanor
