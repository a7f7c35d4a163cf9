// `quorn configure`: the tournament's settings on a text screen. Enter keeps
// what is shown, so a first tournament needs no choices.
#pragma once

namespace talvanor {
class Machine;
}

namespace talvanor::quorn {

void Configure(Machine& machine);

}  // namespace talvanor::quorn
