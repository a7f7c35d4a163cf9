// Program control: the programs of the game share one process, one window,
// keyboard and speaker, as they shared one PC. RunProgram replaces the running
// program by a fresh one with the same command tail; RunCommand runs a command
// line through the game's own small command interpreter and comes back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talvanor {

class Machine;

// A program's entry. Returning normally ends the program with status 0.
using ProgramMain = std::function<void(Machine&)>;

class ProgramRegistry {
 public:
  // `name` without extension, any case ("vostrel").
  void Register(std::string_view name, ProgramMain main);
  // Finds "VOSTREL.EXE", "vostrel", "Vostrel.com" alike; nullptr when not a project program.
  const ProgramMain* Find(std::string_view name) const;

  // How many programs and batch files the command interpreter has running
  // one inside another, each started from the one before.
  int& nesting() { return nesting_; }

 private:
  std::map<std::string, ProgramMain> programs_;
  int nesting_ = 0;
};

// The DOS command tail of a raw argument string: leading blanks skipped, up to
// the first carriage return or zero byte, a-z turned into A-Z except in the
// words that hold a "/" (paths, which keep their case).
std::string MakeCommandTail(std::string_view raw);

// Runs program `name` with `tail`, following every RunProgram replacement,
// until a program of the chain ends. Gives the exit status. DosError is not
// caught here.
int RunProgramChain(Machine& machine, std::string name, std::string tail);

// Runs the game from `name` with `tail` and turns the way it ended into an exit
// status: 0 for an ordinary end or a closed window, the program's own status,
// 1 after a DosError (its message on the screen and on standard error), 3 when
// a headless run waits for keys no one will type. Saves TALVANOR_SCREENSHOT.
int RunGame(Machine& machine, std::string name, std::string tail);

// The command interpreter: "dir /b PATTERN > FILE", "type FILE | more", a
// .bat file line by line, or a program with its arguments. Never a shell.
// Reports what it cannot carry out in DOS words on the text screen. Gives
// the exit status of the program the line ran (1 for one that ended with an
// error message), 0 when it ran none; a program of a batch file that ends
// with a status other than 0 stops the batch file.
int RunCommandLine(Machine& machine, std::string_view line);

}  // namespace talvanor
