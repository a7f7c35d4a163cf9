// The files the tournament runner and its command file work from, written
// from the tournament's state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tournament/quorn/tournament.h"

namespace talvanor {
class DosFiles;
}

namespace talvanor::quorn {

inline constexpr const char* kStateFile = "quorn.dat";
// The battle started and not yet taken in ("N SOUTH.WAR NORTH.WAR"): with
// it, a results.dat found after the runner was stopped belongs to a battle.
inline constexpr const char* kStartedFile = "quorn.btl";
// Held by the tournament runner at work in a folder (a hidden file), and by a
// set-up, which would otherwise replace the files of a running tournament.
inline constexpr const char* kRunnerLock = ".drelmoot.lock";

// The lines of trun.bat: a "quorn fight" line for each battle still to play
// in the current phase.
std::vector<std::string> PhaseBatch(const Tournament& tournament);

// The battle program's command line for a battle of the tournament.
std::string BattleCommand(const Tournament& tournament, const ScheduledBattle& battle);

// final.dat: 0 while the tournament is under way, 1 once it is complete.
void WriteFinishMark(DosFiles& files, float mark);

// A trun.bat with nothing in it, once its phase is fought out.
void ClearPhaseBatch(DosFiles& files);

// Works out the length warlist.dat is to have now that `open_before` battles
// without a result have become the tournament's OpenBattles(). The list falls
// in proportion to the battles fought, from the length the runner found at its
// start: the length quorn found when it set the tournament up, or, when
// something else (the army chooser) has rewritten the list since quorn last
// wrote it, the length found then. Call before saving the state.
void MeasureProgress(DosFiles& files, Tournament& tournament, int open_before);

// warlist.dat at the length MeasureProgress chose: the pairings still to play,
// one a line, as many as fit, filled up with blanks.
void WriteProgressList(DosFiles& files, const Tournament& tournament);

// Writes final.dat, warlist.dat and trun.bat for the tournament as it stands
// (and tstats.dat once it is complete). Call after saving the state.
void WriteRunnerFiles(DosFiles& files, const Tournament& tournament);

// The tournament under way; nullopt when there is none (or its file is damaged).
std::optional<Tournament> LoadTournament(DosFiles& files);
void SaveTournament(DosFiles& files, const Tournament& tournament);

}  // namespace talvanor::quorn
