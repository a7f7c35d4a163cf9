// The tournament runner: explains tournament play, starts or resumes a
// tournament through the sibling program quorn, runs its phases one after the
// other with a progress bar and an abortable pause, and shows the statistics.
#pragma once

namespace talvanor {

class Machine;

void DrelmootMain(Machine& machine);

}  // namespace talvanor
