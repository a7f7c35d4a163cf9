// quorn: the tournament organiser. Run by the tournament runner as
//   quorn configure   the settings screen (quorn.cfg)
//   quorn             a new round robin over the chosen armies
//   quorn continue    tally the phase just played, set up the next one
// and, from the phase's trun.bat after every battle, as
//   quorn result N SOUTH.WAR NORTH.WAR
// The tournament itself lives in quorn.dat; final.dat, warlist.dat, trun.bat
// and tstats.dat are written from it for the runner.
#pragma once

namespace talvanor {

class Machine;

void QuornMain(Machine& machine);

}  // namespace talvanor
