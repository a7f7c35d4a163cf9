#include "tournament/quorn/quorn.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tournament/quorn/configure.h"
#include "tournament/quorn/phase_files.h"
#include "tournament/quorn/settings.h"
#include "tournament/quorn/text_file.h"
#include "tournament/quorn/tournament.h"

namespace talvanor {

namespace {

using quorn::Battle;
using quorn::Outcome;
using quorn::Tournament;

constexpr const char* kResultsFile = "results.dat";
constexpr int kFile = 1;

// One line of news on the text screen, starting again at the top when full.
void Say(Machine& machine, const std::string& text) {
  Screen& screen = machine.screen;
  if (screen.cursor_row() >= screen.text_rows()) screen.ClearScreen();
  screen.PrintText(text.substr(0, 79), true);
}

// The winner named by the battle just ended ("" after a draw), taken out of
// results.dat so that a battle that never ends cannot leave an old result
// for the next one; nullopt when the battle wrote nothing.
std::optional<std::string> TakeWinner(DosFiles& files) {
  if (!files.Exists(kResultsFile)) return std::nullopt;
  files.OpenForReading(kResultsFile, kFile);
  std::optional<std::string> winner;
  if (!files.AtEnd(kFile)) winner = files.ReadLine(kFile);
  files.Close(kFile);
  files.DeleteFile(kResultsFile);
  if (winner) {
    while (!winner->empty() && winner->back() == ' ') winner->pop_back();
    for (char& c : *winner) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return winner;
}

std::optional<Outcome> OutcomeOf(const Battle& battle, const std::string& winner) {
  if (winner.empty()) return Outcome::Draw;
  if (winner == battle.south) return Outcome::SouthWon;
  if (winner == battle.north) return Outcome::NorthWon;
  return std::nullopt;
}

// Moves on to the first phase, from the current one, with a battle to fight.
// A battle against an army file that has gone can never be fought: it becomes
// void in every phase passed over and in the phase reached. Each battle is
// looked at once and each army file looked for once, however large the
// tournament.
void MoveToTheNextBattles(DosFiles& files, Tournament& t) {
  std::map<int, std::vector<Battle*>> open_by_phase;
  for (Battle& b : t.battles)
    if (!b.Recorded() && b.phase >= t.phase) open_by_phase[b.phase].push_back(&b);
  std::map<std::string, bool> present;
  auto there = [&](const std::string& army) {
    auto [entry, added] = present.try_emplace(army, false);
    if (added) entry->second = files.Exists(army);
    return entry->second;
  };
  for (auto& [phase, open] : open_by_phase) {
    bool fightable = false;
    for (Battle* b : open) {
      if (there(b->south) && there(b->north))
        fightable = true;
      else
        b->outcome = Outcome::Void;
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
  const auto settings = quorn::LoadSettings(machine.files);
  Tournament t = quorn::NewTournament(quorn::TournamentArmies(machine.files, settings),
                                      settings.battles_per_pairing, settings.display_mode);
  if (machine.files.Exists(kResultsFile)) machine.files.DeleteFile(kResultsFile);
  Publish(machine.files, t);
  Say(machine, "Tournament set up: " + std::to_string(t.armies.size()) + " armies, " +
                   std::to_string(t.battles.size()) + " battles in " + std::to_string(t.phases) + " phases.");
}

void RecordResult(Machine& machine, const std::vector<std::string>& words) {
  const auto winner = TakeWinner(machine.files);
  auto t = quorn::LoadTournament(machine.files);
  int number = 0;
  std::from_chars(words[1].data(), words[1].data() + words[1].size(), number);
  if (!t || number < 1 || number > static_cast<int>(t->battles.size()) ||
      t->battles[number - 1].south != words[2] || t->battles[number - 1].north != words[3]) {
    Say(machine, "quorn: battle " + words[1] + " is not a battle of the tournament under way.");
    return;
  }
  Battle& battle = t->battles[number - 1];
  const std::string title = "Battle " + words[1] + " (" + battle.south + " against " + battle.north + "): ";
  if (!winner) {
    Say(machine, title + "no result; it will be fought again.");
    return;
  }
  if (battle.Recorded()) {
    Say(machine, title + "already recorded; the first result stands.");
    return;
  }
  const auto outcome = OutcomeOf(battle, *winner);
  if (!outcome) {
    Say(machine, title + "the winner " + *winner + " is neither army; it will be fought again.");
    return;
  }
  const int open_before = t->OpenBattles();
  battle.outcome = *outcome;
  quorn::MeasureProgress(machine.files, *t, open_before);
  quorn::SaveTournament(machine.files, *t);
  // A runner that is stopped and resumed runs trun.bat once more before
  // `quorn continue`: it holds only the battles still to fight, so that no
  // recorded battle is fought again and counted twice in the army files.
  quorn::WriteLines(machine.files, "trun.bat", quorn::PhaseBatch(*t));
  // The runner's progress bar follows the battles fought.
  quorn::WriteProgressList(machine.files, *t);
  Say(machine, title + (winner->empty() ? "a draw." : "won by " + *winner + "."));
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
      "  quorn result N SOUTH.WAR NORTH.WAR",
      "                    record battle N from RESULTS.DAT (a line of TRUN.BAT)",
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
  screen.SetTextColour(15);
  for (const char* line : kLines) screen.PrintText(line, true);
  machine.Wait(0);
}

}  // namespace

void QuornMain(Machine& machine) {
  const auto words = quorn::Words(machine.CommandTail());
  if (words.empty()) {
    SetUp(machine);
  } else if (words == std::vector<std::string>{"CONFIGURE"}) {
    quorn::Configure(machine);
  } else if (words == std::vector<std::string>{"CONTINUE"}) {
    Continue(machine);
  } else if (words.size() == 4 && words[0] == "RESULT") {
    RecordResult(machine, words);
  } else {
    ShowUsage(machine);
  }
}

}  // namespace talvanor
