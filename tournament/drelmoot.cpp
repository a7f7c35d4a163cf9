#include "tournament/drelmoot.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "tournament/progress_bar.h"
#include "tournament/quorn/phase_files.h"

namespace talvanor {

namespace {

constexpr int kFile = 1;
constexpr int kStopColour = 12;  // light red
using quorn::kRunnerLock;

// The finish mark kept in final.dat: 0 while a tournament is unfinished, 1
// once it is complete.
float ReadFinishMark(Machine& machine) {
  machine.files.OpenForReading("final.dat", kFile);
  const float mark = machine.files.ReadNumber(kFile);
  machine.files.Close(kFile);
  return mark;
}

// The length of the pending-work list, the runner's measure of progress.
float WarlistSize(Machine& machine) {
  machine.files.OpenForReading("warlist.dat", kFile);
  const auto size = static_cast<float>(machine.files.FileLength(kFile));
  machine.files.Close(kFile);
  return size;
}

// Q or q hands the machine back to the battle program, which shows its menu.
void QuitOnQ(Machine& machine, Key key) {
  if (key.Capital() == 'Q') machine.RunProgram("vostrel.exe");
}

// Gives the command's exit status.
int RunHidden(Machine& machine, std::string_view command) {
  machine.screen.SetTextColour(kBlack);
  return machine.RunCommand(command);
}

// Says why the runner stops, waits for a key and ends with status 1.
[[noreturn]] void StopRunner(Machine& machine, const std::vector<std::string>& lines) {
  Screen& screen = machine.screen;
  screen.SetTextColour(kStopColour);
  screen.PrintText("", true);
  for (const std::string& line : lines) {
    screen.PrintText("  " + line, true);
    std::cerr << "talvanor: drelmoot: " << line << '\n';
  }
  screen.PrintText("", true);
  screen.SetTextColour(kLightBlue);
  screen.PrintText("               - Press Any Key -", true);
  machine.Wait(0);
  machine.EndProgram(1);
}

void ShowExplanation(Screen& screen) {
  auto line = [&screen](std::string_view text) { screen.PrintText(text, true); };
  screen.SetTextColour(kYellow);
  screen.ClearScreen();
  line("");
  line("  Talvanor Tournament Mode Module");
  line("");
  screen.SetTextColour(kLightRed);
  line("");
  screen.SetTextColour(kWhite);
  line("  This Module is designed to allow tournaments using multiple *.WAR files.");
  line("  This is great for determining which *.WAR file is the best of the best.");
  line("  This file must be placed in the same directory as the VOSTREL.EXE (and ");
  line("  related files), QUORN.EXE (and related data files), and all of the");
  line("  *.WAR files. (it is a good idea to keep all of the Talvanor ");
  line("  related files in the same directory.");
  line("");
  line("  The results will be placed in a file called TSTATS.DAT. This file");
  line("  will be displayed at the end of the tournament if the DOS directory");
  line("  is in your current path.");
  line("");
  screen.SetTextColour(kLightGreen);
  line("  I encourage User Groups, BBS's, Networks, etc.. to hold ");
  line("  tournaments and encourage their users to upload *.WAR files");
  line("  for prizes or just plain bragging rights !");
  line("");
  line("");
  screen.SetTextColour(kLightBlue);
  line("               - Press Any Key to Continue or Q to Quit -");
}

// Asks whether to resume; a key left over from the first screen is thrown
// away first so that it cannot answer the question.
bool ResumeChosen(Machine& machine) {
  Screen& screen = machine.screen;
  machine.ReadKey();
  screen.SetTextColour(kLightCyan);
  screen.PrintText("", true);
  screen.PrintText("        Do you wish to resume the unfinished tournament ? (y/n)", true);
  machine.Wait(0);
  return machine.ReadKey().Capital() == 'Y';
}

// quorn ending with an error (a file of the tournament it cannot use) stops
// the runner: the phases would meet the same fault again, each after a
// pause. A quorn that cannot be started at all is only reported by the
// command interpreter, and the runner goes on.
void SetUpNewTournament(Machine& machine) {
  machine.files.OpenForWriting("final.dat", kFile);
  machine.files.WriteNumber(kFile, 0);
  machine.files.Close(kFile);
  if (RunHidden(machine, "quorn.exe configure") != 0 || RunHidden(machine, "quorn.exe") != 0) {
    StopRunner(machine, {"No tournament could be set up. The reason is shown above.",
                         "Once it is put right, start the runner again."});
  }
}

void ShowPause(Screen& screen) {
  screen.ClearScreen();
  screen.SetTextColour(kLightCyan);
  screen.PlaceCursor(13, 1);
  screen.PrintText("   Press [Q] (NOW) if you wish to abort this module... ", true);
  screen.PlaceCursor(14, 1);
  screen.PrintText("   (Pausing 10 seconds before processing next phase.)", true);
}

}  // namespace

void DrelmootMain(Machine& machine) {
  Screen& screen = machine.screen;
  screen.SetScreen(ScreenMode::kMain);
  // One runner per folder, held until this one ends: two would fight the
  // same battles and overwrite each other's files.
  const auto runner = machine.files.TryLock(kRunnerLock);
  if (!runner) {
    screen.ClearScreen();
    StopRunner(machine, {"Another tournament runner is at work in this folder.",
                         "This one leaves its tournament alone; try again when that one has ended."});
  }
  ShowExplanation(screen);
  machine.Wait(0);
  QuitOnQ(machine, machine.ReadKey());

  const float finish_mark = ReadFinishMark(machine);
  const float start_size = WarlistSize(machine);
  screen.ClearScreen();
  const bool resume = finish_mark == 0 && ResumeChosen(machine);
  if (!resume) SetUpNewTournament(machine);

  // One phase per pass until quorn marks the tournament complete. Any mark
  // other than 1 runs another phase.
  for (;;) {
    screen.SetScreen(ScreenMode::kMain);
    if (ReadFinishMark(machine) == 1) break;
    if (RunHidden(machine, "trun.bat") != 0) {
      // A battle ended with an error or without a result: fighting on would
      // meet the same fault again. What was recorded stays recorded.
      StopRunner(machine, {"The tournament has stopped: a battle could not be fought to its end.",
                           "The reason is shown above. Once it is put right, start the runner again",
                           "and answer Y to resume the tournament; no recorded battle is lost."});
    }
    ShowPause(screen);
    const float current_size = WarlistSize(machine);
    DrawProgressBar(machine, ProgressBlocks(start_size, current_size));
    machine.Wait(10);
    QuitOnQ(machine, machine.ReadKey());
    if (RunHidden(machine, "quorn continue") != 0) {
      StopRunner(machine, {"The tournament has stopped: its next phase could not be prepared.",
                           "The reason is shown above. Once it is put right, start the runner again",
                           "and answer Y to resume the tournament; no recorded battle is lost."});
    }
  }

  DrawProgressBar(machine, kFinishedTournamentBlocks);
  machine.Wait(4);
  screen.ClearScreen();
  screen.SetTextColour(kLightGreen);
  screen.PrintText("Printing contents of 'TSTATS.DAT' file to screen...", true);
  machine.RunCommand("type tstats.dat | more");
  machine.Wait(0);
  machine.EndProgram();
}

}  // namespace talvanor
