#include "battle/outcome/reports.h"

#include <string>

#include "battle/rules/army_file.h"
#include "platform/dos_names.h"
#include "platform/number_format.h"
#include "screenkit/lettering.h"
#include "screenkit/pictures.h"

namespace talvanor {
namespace {

constexpr int kHandle = 1;

void Line(Vostrel& v, float x, float y, float colour, std::string_view text) {
  DrawTextAt(v.m, x, y, colour, 9, text, v.settings.sound_flag);
}

void ShowReportScreen(Vostrel& v, Ending ending, std::string_view winner) {
  const BattleState& b = v.battle.state();
  ShowQuadrantPicture(v.m, "backgr");
  Line(v, 70, 60, 14, "BATTLE STATUS REPORT:");
  if (ending == Ending::kSouth) {
    Line(v, 70, 110, 14, "               THE SOUTH ENVASION FORCE HAS WON");
  } else if (ending == Ending::kNorth) {
    Line(v, 70, 110, 14, "               THE NORTH ENVASION FORCE HAS WON");
  } else {
    Line(v, 70, 110, 14, "                 THE MAXIMUM TIME HAS ELAPSED    ");
  }
  Line(v, 70, 150, 14, "               CLICKS ELAPSED");
  Line(v, 420, 150, 15, FormatNumber(b.click_counter));
  Line(v, 70, 210, 14, "               NORTHERN ARMY SCORE");
  Line(v, 420, 210, 15, FormatNumber(b.north_score));
  Line(v, 70, 250, 14, "               SOUTHERN ARMY SCORE");
  Line(v, 420, 250, 15, FormatNumber(b.south_score));
  std::string north = "                   NORTHERN ARMY: " + v.north_file;
  std::string south = "                   SOUTHERN ARMY: " + v.south_file;
  if (ending != Ending::kSouth && ending != Ending::kNorth) {
    Line(v, 70, 290, 14, "                   THE WINNER IS: " + std::string(winner));
    Line(v, 70, 330, 10, "                        HIGH SCORE WINS.");
    Line(v, 70, 350, 10, north);
    Line(v, 70, 370, 10, south);
  } else {
    Line(v, 70, 330, 10, south);
    Line(v, 70, 350, 10, north);
  }
  Line(v, 70, 410, 15, "               --- PRESS ANY KEY TO CONTINUE ---");
}

[[noreturn]] void CommonEnding(Vostrel& v, std::string_view winner) {
  v.m.ReadKey();
  bool normal = v.settings.display_mode == 0;
  bool tournament = v.settings.tournament_flag == 1;
  // Only a player's battle (flag 0) waits for a key; any other flag but 1
  // restarts the battle at once.
  if (normal && v.settings.tournament_flag == 0) v.m.Wait(0);
  if (normal && tournament) v.m.Wait(2);
  if (tournament) {
    v.m.files.OpenForWriting("results.dat", kHandle);
    v.m.files.WriteText(kHandle, dos_names::TrimName(winner));
    v.m.files.Close(kHandle);
    v.m.EndProgram(0);
  }
  if (v.settings.display_mode == 1) v.m.Wait(1);
  v.m.RunProgram("vostrel");
}

bool ShowsReport(const Vostrel& v) { return !v.mode_is(1) && !v.mode_is(2); }

}  // namespace

void AddToRecord(Vostrel& v, std::string_view file_name, int64_t offset) {
  DosFiles& files = v.m.files;
  files.OpenForBytes(file_name, kHandle);
  float count = files.ReadFloatAt(kHandle, offset);
  files.WriteFloatAt(kHandle, offset, count + 1);
  files.Close(kHandle);
}

void FinishBattle(Vostrel& v, Ending ending) {
  v.trace.End(EndingName(ending), v.battle.state());
  const bool south_won = ending == Ending::kSouth || ending == Ending::kTimeSouth;
  const bool north_won = ending == Ending::kNorth || ending == Ending::kTimeNorth;
  // A draw names no winner, shows no report and records nothing.
  std::string winner;
  if (south_won || north_won) {
    winner = south_won ? v.south_file : v.north_file;
    const std::string& loser = south_won ? v.north_file : v.south_file;
    if (ShowsReport(v)) ShowReportScreen(v, ending, winner);
    AddToRecord(v, winner, kWinsOffset);
    AddToRecord(v, loser, kLossesOffset);
  }
  CommonEnding(v, winner);
}

}  // namespace talvanor
