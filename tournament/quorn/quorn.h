// quorn: the tournament organiser. Run by the tournament runner as
//   quorn configure   the settings screen (quorn.cfg)
//   quorn             a new round robin over the chosen armies
//   quorn continue    tally the phase just played, set up the next one
// and, from the phase's trun.bat for every battle, as
//   quorn fight N SOUTH.WAR NORTH.WAR
// which starts the battle program and takes its result in. A battle program
// that ends with an error or without a result stops the tournament (quorn
// ends with status 1, which stops trun.bat and the runner).
// The tournament itself lives in quorn.dat; final.dat, warlist.dat, trun.bat
// and tstats.dat are written from it for the runner.
#pragma once

namespace talvanor {

class Machine;

void QuornMain(Machine& machine);

}  // namespace talvanor
