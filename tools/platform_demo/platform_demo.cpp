#include "tools/platform_demo/platform_demo.h"

#include "platform/machine.h"
#include "platform/turtle.h"

namespace talvanor {

void PlatformDemoMain(Machine& machine) {
  Screen& screen = machine.screen;
  screen.SetScreen(ScreenMode::kMain);
  screen.SetTextColour(14);
  screen.ClearScreen();
  screen.PlaceCursor(2, 30);
  screen.PrintText("Talvanor platform demo", true);
  screen.SetTextColour(7);
  screen.PlaceCursor(4, 3);
  screen.PrintText("Command tail: [" + machine.CommandTail() + "]", true);

  // A red filled box in a white frame, and a blue outline.
  screen.DrawBox(At(100, 100), At(299, 199), 4, true);
  screen.DrawBox(At(99, 99), At(300, 200), 15, false);
  screen.DrawBox(At(400, 100), At(539, 199), 9, false);

  // A green square drawn by the turtle.
  screen.PlotPoint(At(420, 120));
  RunTurtle(screen, "C2 S4 R20 D20 L20 U20");

  screen.SetTextColour(10);
  screen.PlaceCursor(28, 30);
  screen.PrintText("Press a key to end", false);
  machine.PlayTone(880, 2);
  machine.Wait(0);
  machine.ReadKey();
}

}  // namespace talvanor
