#include "platform/programs.h"

#include <algorithm>
#include <iostream>

#include "platform/ascii.h"
#include "platform/external_program.h"
#include "platform/machine.h"

namespace talvanor {
namespace {

constexpr int kErrorColour = 12;  // light red

// "C:\GAME\Vostrel.EXE" -> "VOSTREL": the key programs are registered under.
std::string ProgramKey(std::string_view name) {
  if (const size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0)
    name = name.substr(0, dot);
  return AsciiUpper(name);
}

}  // namespace

void ProgramRegistry::Register(std::string_view name, ProgramMain main) {
  programs_[ProgramKey(name)] = std::move(main);
}

const ProgramMain* ProgramRegistry::Find(std::string_view name) const {
  const auto found = programs_.find(ProgramKey(name));
  return found == programs_.end() ? nullptr : &found->second;
}

std::string MakeCommandTail(std::string_view raw) {
  size_t start = 0;
  while (start < raw.size() && (raw[start] == ' ' || raw[start] == '\t')) ++start;
  size_t end = start;
  while (end < raw.size() && raw[end] != '\r' && raw[end] != '\0') ++end;
  std::string tail(raw.substr(start, end - start));
  // A word with a folder in it is a Linux path, whose folders' case matters:
  // it keeps its case. Every other word is turned into capitals.
  for (size_t word = 0; word < tail.size();) {
    const size_t blank = std::min(tail.find_first_of(" \t", word), tail.size());
    if (tail.substr(word, blank - word).find('/') == std::string::npos) {
      for (size_t i = word; i < blank; ++i) tail[i] = AsciiUpper(tail[i]);
    }
    word = blank + 1;
  }
  return tail;
}

int RunProgramChain(Machine& machine, std::string name, std::string tail) {
  for (;;) {
    const ProgramMain* main = machine.programs.Find(name);
    if (!main) {
      // Not one of ours: an executable file takes over, and its status ends the chain.
      const auto program = machine.options().external_programs
                               ? FindExecutable(machine, name)
                               : std::nullopt;
      if (!program) throw DosError("File not found", name);
      return SpawnAndWait(machine, *program, SplitWords(tail));
    }
    machine.set_command_tail(tail);
    machine.set_program_name(AsciiLower(ProgramKey(name)));
    machine.backend().SetTitle("Talvanor - " + machine.program_name());
    // A program starts from the directory as it is now, and first removes
    // what programs killed while writing a file left behind.
    machine.files.ForgetListing();
    machine.files.RemoveAbandonedTemporaryFiles();
    try {
      (*main)(machine);
      machine.files.CloseAll();
      return 0;
    } catch (const ProgramEnded& ended) {
      return ended.status;
    } catch (const ProgramReplaced& replaced) {
      // A fresh start of the named program, handed the same command tail.
      name = replaced.name;
    }
  }
}

int RunGame(Machine& machine, std::string name, std::string tail) {
  int status = 0;
  try {
    status = RunProgramChain(machine, std::move(name), std::move(tail));
  } catch (const DosError& error) {
    std::cerr << "talvanor: " << error.Logged();
    if (error.detail().empty() && !error.file().empty() && std::string_view(error.what()) == "File not found") {
      std::cerr << " (looked in " << machine.files.directory().string() << ")";
    }
    std::cerr << '\n';
    try {
      // Readable also after a program that hid the output of its commands.
      if (machine.screen.text_colour() == 0) machine.screen.SetTextColour(kErrorColour);
      machine.screen.PrintText(error.what(), true);
      machine.Service();
    } catch (...) {
      // The message is on standard error; a screen that cannot show it changes nothing.
    }
    status = 1;
  } catch (const GameClosed&) {
    status = 0;
  } catch (const KeyScriptEnded& ended) {
    if (ended.no_key_script) {
      std::cerr << "talvanor: the program waits for a key, but there is no display and no key script to "
                   "press one;\n"
                   "talvanor: run it where it can open a window, or give its keys in TALVANOR_KEYS "
                   "(see the README)\n";
    } else {
      std::cerr << "talvanor: key script ended while the program waits for a key\n";
    }
    status = 3;
  }
  machine.files.CloseAll();
  if (const std::string& path = machine.options().screenshot_path; !path.empty()) {
    try {
      machine.SaveScreenshot(path);
    } catch (const std::exception& error) {
      std::cerr << "talvanor: " << error.what() << '\n';
    }
  }
  return status;
}

}  // namespace talvanor
