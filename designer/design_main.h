// The army designer program (design.exe).
#pragma once

#include "platform/machine.h"

namespace talvanor {

void DesignMain(Machine& m);

}  // namespace talvanor
