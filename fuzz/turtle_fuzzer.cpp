// RunTurtle on any string, from a pen placed by the first two bytes;
// "Illegal function call" is a normal ending.
#include "fuzz/fuzz_support.h"
#include "platform/turtle.h"

using namespace talvanor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Screen screen;  // one screen: the turtle state carries over as in a program run
  if (size < 2) return 0;
  screen.set_pen(data[0] * 3, data[1] * 2);
  fuzz::AsProgram([&] { RunTurtle(screen, fuzz::AsText(data + 2, size - 2)); });
  // S0 is taken (every move then covers no pixel); nothing outside 0-255 is.
  if (screen.turtle_scale() < 0 || screen.turtle_scale() > 255) std::abort();
  return 0;
}
