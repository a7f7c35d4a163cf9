// The platform demo ("platdemo"): draws text, boxes and turtle strokes on the
// main screen and waits for a key. Used to check a real window end to end.
#pragma once

namespace talvanor {

class Machine;

void PlatformDemoMain(Machine& machine);

}  // namespace talvanor
