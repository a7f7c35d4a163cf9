#include "tournament/quorn/quorn.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tournament/quorn/configure.h"
#include "tournament/quorn/entrants.h"
#include "tournament/quorn/phase_files.h"
#include "tournament/quorn/settings.h"
#include "tournament/quorn/text_file.h"
#include "tournament/quorn/tournament.h"

namespace talvanor {

namespace {

using quorn::ScheduledBattle;
using quorn::BattleResult;
using quorn::Tournament;

constexpr const char* kResultsFile = "results.dat";
constexpr int kFile = 1;
constexpr int kWarningColour = 14;  // yellow

// One line of news on the text screen, starting again at the top when full.
void Say(Machine& machine, const std::string& text) {
  Screen& screen = machine.screen;
  if (screen.cursor_row() >= screen.text_rows()) screen.ClearScreen();
  screen.PrintText(text.substr(0, 79), true);
}

// Stops the tournament at this battle, saying why in a colour that shows
// even while the runner hides quorn's news, and on standard error, where the
// runner's own message follows: the status stops trun.bat, and the runner
// then stops too. The battle is fought when the tournament is resumed.
[[noreturn]] void StopTournament(Machine& machine, const std::string& title, const std::string& why) {
  Screen& screen = machine.screen;
  screen.SetTextColour(kWarningColour);
  for (const std::string& line :
       {title + "not recorded:", why, std::string("The tournament stops here; resumed, it fights this battle again.")}) {
    Say(machine, line);
    std::cerr << "talvanor: quorn: " << line << '\n';
  }
  machine.EndProgram(1);
}

// The winner named by results.dat ("" after a draw); nullopt when the battle
// wrote none.
std::optional<std::string> ReadWinner(DosFiles& files) {
  if (!files.Exists(kResultsFile)) return std::nullopt;
  files.OpenForReading(kResultsFile, kFile);
  std::optional<std::string> winner;
  if (!files.AtEnd(kFile)) winner = files.ReadLine(kFile);
  files.Close(kFile);
  if (winner) {
    while (!winner->empty() && winner->back() == ' ') winner->pop_back();
    for (char& c : *winner) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return winner;
}

// Removes the result of a battle taken in (or left by another program), and
// the note of the battle started, so that neither can count for another battle.
void ForgetResult(DosFiles& files) {
  for (const char* name : {kResultsFile, quorn::kStartedFile})
    if (files.Exists(name)) files.DeleteFile(name);
}

std::optional<BattleResult> BattleResultOf(const ScheduledBattle& battle, const std::string& winner) {
  if (winner.empty()) return BattleResult::kDraw;
  if (winner == battle.south) return BattleResult::kSouthWon;
  if (winner == battle.north) return BattleResult::kNorthWon;
  return std::nullopt;
}

// Whether the result waiting from a stopped runner can be the started
// battle's: written after the battle was started, and naming one of its two
// armies (or the draw's empty line). Any other battle fought in the folder
// meanwhile (a player trying something) leaves a result that is not.
bool ResultOfStartedBattle(const DosFiles& files, const ScheduledBattle& battle, const std::string& winner) {
  if (!BattleResultOf(battle, winner)) return false;
  std::error_code error;
  const auto result_time = std::filesystem::last_write_time(files.Resolve(kResultsFile), error);
  if (error) return false;
  const auto started_time = std::filesystem::last_write_time(files.Resolve(quorn::kStartedFile), error);
  return !error && result_time >= started_time;
}

// Moves on to the first phase, from the current one, with a battle to fight.
// A battle against an army file that has gone can never be fought: it becomes
// void in every phase passed over and in the phase reached. Each battle is
// looked at once and each army file looked for once, however large the
// tournament.
void MoveToTheNextBattles(DosFiles& files, Tournament& t) {
  std::map<int, std::vector<ScheduledBattle*>> open_by_phase;
  for (ScheduledBattle& b : t.battles)
    if (!b.Recorded() && b.phase >= t.phase) open_by_phase[b.phase].push_back(&b);
  std::map<std::string, bool> present;
  auto there = [&](const std::string& army) {
    auto [entry, added] = present.try_emplace(army, false);
    if (added) entry->second = files.Exists(army);
    return entry->second;
  };
  for (auto& [phase, open] : open_by_phase) {
    bool fightable = false;
    for (ScheduledBattle* b : open) {
      if (there(b->south) && there(b->north))
        fightable = true;
      else
        b->outcome = BattleResult::kVoid;
    }
    if (fightable) {
      t.phase = phase;
      return;
    }
  }
  t.phase = t.phases + 1;
}

// Moves on to the first phase with battles to fight and writes everything down.
void Publish(DosFiles& files, Tournament& t) {
  const int open_before = t.OpenBattles();
  if (!t.Complete()) MoveToTheNextBattles(files, t);
  if (!t.Complete()) quorn::MeasureProgress(files, t, open_before);
  quorn::SaveTournament(files, t);
  quorn::WriteRunnerFiles(files, t);
}

void SetUp(Machine& machine) {
  // The runner sets up its own tournament; any other set-up waits until no
  // runner is at work here.
  std::unique_ptr<FileLock> runner;
  if (!machine.files.HeldHere(quorn::kRunnerLock)) {
    runner = machine.files.TryLock(quorn::kRunnerLock);
    if (!runner) {
      Say(machine, "quorn: a tournament is running in this folder; it is left as it is.");
      Say(machine, "Set up a new tournament once its runner (DRELMOOT) has ended.");
      machine.EndProgram(1);
    }
  }
  // The old state is read before anything is changed, though the new
  // tournament replaces it: a quorn.dat that no quorn wrote (a pipe, a
  // folder, a file far larger than any tournament's) is refused, not lost.
  quorn::ReadLines(machine.files, quorn::kStateFile);
  const auto settings = quorn::LoadSettings(machine.files);
  const auto armies = quorn::TournamentArmies(machine.files, settings);
  Tournament t = quorn::NewTournament(armies, settings.battles_per_pairing, settings.display_mode);
  ForgetResult(machine.files);
  quorn::SaveEntrantFiles(machine.files, armies);
  Publish(machine.files, t);
  Say(machine, "Tournament set up: " + std::to_string(t.armies.size()) + " armies, " +
                   std::to_string(t.battles.size()) + " battles in " + std::to_string(t.phases) + " phases.");
}

// "N SOUTH.WAR NORTH.WAR" of a trun.bat line, checked against the tournament.
struct BattleLine {
  Tournament tournament;
  int number = 0;
  std::string key;    // the three words, as the note of the battle started holds them
  std::string title;  // "Battle N (SOUTH.WAR against NORTH.WAR): "

  ScheduledBattle& battle() { return tournament.battles[number - 1]; }
};

std::optional<BattleLine> FindBattle(Machine& machine, const std::vector<std::string>& words) {
  auto t = quorn::LoadTournament(machine.files);
  int number = 0;
  std::from_chars(words[1].data(), words[1].data() + words[1].size(), number);
  if (!t || number < 1 || number > static_cast<int>(t->battles.size()) ||
      t->battles[number - 1].south != words[2] || t->battles[number - 1].north != words[3]) {
    Say(machine, "quorn: battle " + words[1] + " is not a battle of the tournament under way.");
    return std::nullopt;
  }
  const ScheduledBattle& b = t->battles[number - 1];
  return BattleLine{std::move(*t), number, words[1] + " " + words[2] + " " + words[3],
                    "Battle " + words[1] + " (" + b.south + " against " + b.north + "): "};
}

// Gives the battle its outcome, and saves the state with the runner's
// progress measure.
void RecordBattleResult(DosFiles& files, BattleLine& line, BattleResult outcome) {
  const int open_before = line.tournament.OpenBattles();
  line.battle().outcome = outcome;
  quorn::MeasureProgress(files, line.tournament, open_before);
  quorn::SaveTournament(files, line.tournament);
  // The runner's progress bar follows the battles fought.
  quorn::WriteProgressList(files, line.tournament);
}

// Takes the battle's result into the tournament. The state is saved before
// results.dat goes, so that a program stopped in between leaves the result
// taken in or still there to take, never lost.
void TakeIn(Machine& machine, BattleLine& line, const std::string& winner) {
  const auto outcome = BattleResultOf(line.battle(), winner);
  if (!outcome) {
    ForgetResult(machine.files);
    StopTournament(machine, line.title, "the winner " + winner + " is neither army.");
  }
  RecordBattleResult(machine.files, line, *outcome);
  ForgetResult(machine.files);
  Say(machine, line.title + (winner.empty() ? "a draw." : "won by " + winner + "."));
}

// A line of trun.bat: fights the battle unless it is taken in already, or
// its result is waiting from a runner stopped before it was taken in; so a
// resumed phase fights no battle twice.
void FightBattle(Machine& machine, const std::vector<std::string>& words) {
  auto line = FindBattle(machine, words);
  if (!line) return;
  DosFiles& files = machine.files;
  const bool started = quorn::ReadLines(files, quorn::kStartedFile) == std::vector<std::string>{line->key};
  if (line->battle().Recorded()) {
    if (started) ForgetResult(files);  // taken in just before the runner was stopped
    return;
  }
  if (started) {
    if (const auto winner = ReadWinner(files)) {
      if (ResultOfStartedBattle(files, line->battle(), *winner)) {
        Say(machine, line->title + "the result saved before the tournament stopped counts.");
        TakeIn(machine, *line, *winner);
        return;
      }
      Say(machine, line->title + "RESULTS.DAT holds another battle's result; this one is fought again.");
    }
  }
  if (!files.Exists(line->battle().south) || !files.Exists(line->battle().north)) {
    RecordBattleResult(files, *line, BattleResult::kVoid);
    Say(machine, line->title + "an army file has gone; the battle is void.");
    return;
  }
  ForgetResult(files);
  quorn::WriteLines(files, quorn::kStartedFile, {line->key});
  const int colour = machine.screen.text_colour();
  const int status = machine.RunCommand(quorn::BattleCommand(line->tournament, line->battle()));
  machine.screen.SetTextColour(colour);
  if (status != 0) StopTournament(machine, line->title, "the battle program ended with an error (shown above).");
  const auto winner = ReadWinner(files);
  if (!winner) StopTournament(machine, line->title, "the battle program ended without a result.");
  TakeIn(machine, *line, *winner);
}

// The line that followed each battle in the trun.bat of earlier versions:
// takes the result in, and stops the tournament when there is none.
void RecordResult(Machine& machine, const std::vector<std::string>& words) {
  auto line = FindBattle(machine, words);
  if (!line) {
    ForgetResult(machine.files);  // it can count for no other battle either
    return;
  }
  const auto winner = ReadWinner(machine.files);
  if (line->battle().Recorded()) {
    ForgetResult(machine.files);
    Say(machine, line->title + "already recorded; the first result stands.");
    return;
  }
  if (!winner) StopTournament(machine, line->title, "the battle program saved no result.");
  TakeIn(machine, *line, *winner);
}

void Continue(Machine& machine) {
  auto t = quorn::LoadTournament(machine.files);
  if (!t) {
    Say(machine, "quorn: no tournament is under way.");
    quorn::WriteFinishMark(machine.files, 1);
    return;
  }
  const int phase = t->phase;
  Publish(machine.files, *t);
  if (t->Complete()) {
    Say(machine, "The tournament is complete: the standings are in TSTATS.DAT.");
  } else if (t->phase == phase) {
    Say(machine, "Phase " + std::to_string(phase) + " is not finished; its open battles are fought again.");
  } else {
    Say(machine, "Phase " + std::to_string(t->phase) + " of " + std::to_string(t->phases) + " is next.");
  }
}

void ShowUsage(Machine& machine) {
  static constexpr const char* kLines[] = {
      "",
      "  Quorn - the Talvanor tournament organiser",
      "",
      "  Every army file taking part meets every other one in a round robin,",
      "  played in phases by the tournament runner DRELMOOT (key 3 of the menu).",
      "",
      "  quorn configure   choose the armies taking part (all by default), the",
      "                    battles per pairing (sides change after every battle)",
      "                    and the display mode of the battles; saved in QUORN.CFG",
      "  quorn             set up a new tournament: FINAL.DAT, WARLIST.DAT (the",
      "                    pairings still to play; its length falls as battles",
      "                    are fought, for the runner's progress bar) and the",
      "                    first TRUN.BAT",
      "  quorn continue    tally the phase just played and write the next TRUN.BAT,",
      "                    or mark the tournament complete and write TSTATS.DAT",
      "  quorn fight N SOUTH.WAR NORTH.WAR",
      "                    fight battle N and record it from RESULTS.DAT (a line",
      "                    of TRUN.BAT); a battle already recorded is not fought",
      "  quorn ?           this help",
      "",
      "  Tournament mode of the battle program:",
      "      vostrel SOUTH.WAR NORTH.WAR 0 MODE 1",
      "  fights one battle and writes the winner's file name to RESULTS.DAT (an",
      "  empty line after a draw). Recorded battles are kept in QUORN.DAT, so a",
      "  tournament stopped with Q can be resumed without losing any of them.",
      "  A win scores 2 points and a draw 1.",
      "",
      "  Press any key.",
  };
  Screen& screen = machine.screen;
  screen.ClearScreen();
  screen.SetTextColour(kWhite);
  for (const char* line : kLines) screen.PrintText(line, true);
  // The same help on standard output, for a reader at a terminal (without
  // the screen's "Press any key.").
  for (size_t i = 0; i + 2 < std::size(kLines); ++i) std::cout << kLines[i] << '\n';
  std::cout.flush();
  machine.Wait(0);
}

}  // namespace

void QuornMain(Machine& machine) {
  const auto words = quorn::Words(machine.CommandTail());
  const quorn::EntrantFiles entrants(machine.files);
  if (words.empty()) {
    SetUp(machine);
  } else if (words == std::vector<std::string>{"CONFIGURE"}) {
    quorn::Configure(machine);
  } else if (words == std::vector<std::string>{"CONTINUE"}) {
    Continue(machine);
  } else if (words.size() == 4 && words[0] == "FIGHT") {
    FightBattle(machine, words);
  } else if (words.size() == 4 && words[0] == "RESULT") {
    RecordResult(machine, words);
  } else {
    ShowUsage(machine);
  }
}

}  // namespace talvanor
