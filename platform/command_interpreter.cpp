// The game's own small command interpreter. It understands the few commands
// the programs give it and never hands anything to a shell.
#include <functional>
#include <iostream>
#include <sstream>

#include "platform/ascii.h"
#include "platform/bounded_file.h"
#include "platform/external_program.h"
#include "platform/machine.h"
#include "platform/programs.h"

namespace talvanor {
namespace {

namespace fs = std::filesystem;

// Batch files one command line may start, nested or one after another: a
// batch file that runs itself, even several times over, stops here.
constexpr int kMaxBatchRuns = 16;
// Programs and batch files running one inside another (a trun.bat that starts
// the tournament runner, which runs trun.bat again, ...) stop at this depth,
// long before they could use up the stack.
constexpr int kMaxNesting = 32;
constexpr int kColumns = 80;
constexpr std::string_view kBadCommand = "Bad command or file name";
constexpr std::string_view kTooManyBatchFiles = "Insufficient memory: too many batch files for one command";
constexpr std::string_view kNestedTooDeeply = "Insufficient memory: programs and batch files nested too deeply";
constexpr std::string_view kCannotRedirect = "File creation error";
constexpr int kErrorColour = 12;  // light red

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && AsciiLower(text.substr(text.size() - end.size())) == end;
}

// Lines of text on the text screen from the cursor down. At the bottom it
// either asks for a key ("-- More --") or starts a fresh page.
class Console {
 public:
  Console(Machine& machine, bool page) : machine_(machine), page_(page) {
    const Screen& screen = machine.screen;
    row_ = screen.cursor_column() > 1 ? screen.cursor_row() + 1 : screen.cursor_row();
    if (row_ < 1) row_ = 1;
  }
  ~Console() {
    // The cursor goes below the last line; past the bottom the screen scrolls.
    Screen& screen = machine_.screen;
    if (row_ <= screen.text_rows()) {
      screen.PlaceCursor(row_, 1);
      return;
    }
    screen.PlaceCursor(screen.text_rows(), 1);
    screen.PrintText("", true);
  }

  void Line(std::string_view text) {
    do {
      const std::string_view part = text.substr(0, kColumns);
      text.remove_prefix(part.size());
      NextRow();
      machine_.screen.PlaceCursor(row_, 1);
      machine_.screen.PrintText(part, false);
      ++row_;
    } while (!text.empty());
  }

 private:
  void NextRow() {
    Screen& screen = machine_.screen;
    const int rows = screen.text_rows();
    if (page_ ? row_ < rows : row_ <= rows) return;
    if (page_) {
      screen.PlaceCursor(rows, 1);
      screen.PrintText("-- More --", false);
      if (machine_.keyboard.Empty()) machine_.Wait(0);
      machine_.ReadKey();
    }
    screen.ClearScreen();
    row_ = 1;
  }

  Machine& machine_;
  bool page_;
  int row_;
};

// Where a command's output goes: the screen, or a file written whole at the end.
class Output {
 public:
  Output(Machine& machine, std::string_view file, bool page)
      : machine_(machine), file_(file), page_(page) {}
  // Writes the file of a redirected command.
  void Finish() {
    if (file_.empty()) return;
    // Readers see the old file or the whole new one.
    machine_.files.Replace(file_, text_);
  }
  void Line(std::string_view line) {
    if (!file_.empty()) {
      text_.append(line).append("\r\n");
      return;
    }
    if (!console_) console_.emplace(machine_, page_);
    console_->Line(line);
  }

 private:
  Machine& machine_;
  std::string file_;
  bool page_;
  std::string text_;
  std::optional<Console> console_;
};

void Say(Machine& machine, std::string_view text) { Output(machine, "", false).Line(text); }

// A program's error is shown even while the caller hides the output of its
// commands in colour 0, and goes to standard error as well.
void SayError(Machine& machine, std::string_view program, std::string_view shown, std::string_view logged) {
  Screen& screen = machine.screen;
  const int colour = screen.text_colour();
  if (colour == 0) screen.SetTextColour(kErrorColour);
  Say(machine, shown);
  screen.SetTextColour(colour);
  std::cerr << "talvanor: " << AsciiLower(program) << ": " << logged << '\n';
}

void SayError(Machine& machine, std::string_view program, const DosError& error) {
  SayError(machine, program, error.what(), error.Logged());
}

std::string ExpandForScreen(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else if (static_cast<unsigned char>(c) >= 32)
      out += c;
  }
  return out;
}

void TypeFile(Machine& machine, std::string_view name, Output& output) {
  if (name.empty() || !machine.files.Exists(name)) {
    Say(machine, "File not found");
    return;
  }
  std::string text;
  try {
    text = ReadBoundedFile(machine.files.Resolve(name), kMaxTextFileBytes);
  } catch (const FileRefused& refused) {
    Say(machine, refused.what());
    return;
  }
  if (const size_t eof = text.find('\x1a'); eof != std::string::npos) text.resize(eof);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) output.Line(ExpandForScreen(line));
}

void ListDirectory(Machine& machine, std::string_view args, Output& output) {
  std::string pattern = "*.*";
  for (const std::string& word : SplitWords(args))
    if (AsciiLower(word) != "/b") pattern = word;
  for (const std::string& name : machine.files.ListDirectory(pattern)) output.Line(name);
}

// Restores what a child run in this process may change.
class ParentState {
 public:
  explicit ParentState(Machine& machine)
      : machine_(machine), tail_(machine.CommandTail()), name_(machine.program_name()) {}
  ~ParentState() {
    machine_.set_command_tail(tail_);
    machine_.set_program_name(name_);
    if (!name_.empty()) machine_.backend().SetTitle("Talvanor - " + name_);
  }

 private:
  Machine& machine_;
  std::string tail_;
  std::string name_;
};

// What one command line has started so far.
struct LineState {
  int batch_runs = 0;
  bool batch_limit_said = false;
};

// One more program or batch file inside those running; refused beyond
// kMaxNesting.
class NestingLevel {
 public:
  explicit NestingLevel(Machine& machine) : depth_(machine.programs.nesting()) {
    entered_ = depth_ < kMaxNesting;
    if (entered_) ++depth_;
  }
  ~NestingLevel() {
    if (entered_) --depth_;
  }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
  bool entered() const { return entered_; }

 private:
  int& depth_;
  bool entered_;
};

int RunLine(Machine& machine, std::string_view line, LineState& state);

// A program of the batch file that ends with an error (a status other than
// 0) stops the batch file, and its status is the batch file's.
int RunBatch(Machine& machine, std::string_view name, LineState& state) {
  if (state.batch_runs >= kMaxBatchRuns) {
    if (!state.batch_limit_said) Say(machine, kTooManyBatchFiles);
    state.batch_limit_said = true;
    return 0;
  }
  const NestingLevel level(machine);
  if (!level.entered()) {
    Say(machine, kNestedTooDeeply);
    return 0;
  }
  ++state.batch_runs;
  std::string text;  // read whole: a command may rewrite the file
  try {
    text = ReadBoundedFile(machine.files.Resolve(name), kMaxTextFileBytes, "a command file");
  } catch (const FileRefused& refused) {
    // The screen has room for the name, standard error for the whole path.
    SayError(machine, name, std::string(name) + ": " + refused.problem(), refused.what());
    return 1;
  }
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const std::string& raw : lines) {
    const std::string_view line = Trim(raw);
    const std::string lower = AsciiLower(line.substr(0, 5));
    const bool remark = lower.starts_with("rem") && (line.size() == 3 || line[3] == ' ' || line[3] == '\t');
    if (line.empty() || lower == "@echo" || remark) continue;
    if (const int status = RunLine(machine, line, state); status != 0) return status;
  }
  return 0;
}

// Gives the exit status of the program the line ran, 0 for anything else.
int RunLine(Machine& machine, std::string_view line, LineState& state) {
  line = Trim(line);
  if (!line.empty() && line.front() == '@') line = Trim(line.substr(1));
  if (line.empty()) return 0;

  // "| more" pages the output; "> FILE" sends it to a file.
  bool page = false;
  if (const size_t bar = line.find('|'); bar != std::string_view::npos) {
    if (AsciiLower(Trim(line.substr(bar + 1))) != "more") {
      Say(machine, kBadCommand);
      return 0;
    }
    page = true;
    line = Trim(line.substr(0, bar));
  }
  std::string_view redirect;
  if (const size_t arrow = line.find('>'); arrow != std::string_view::npos) {
    redirect = Trim(line.substr(arrow + 1));
    line = Trim(line.substr(0, arrow));
    if (redirect.empty() || redirect.find_first_of(" \t/") != std::string_view::npos) {
      Say(machine, kBadCommand);
      return 0;
    }
  }

  const size_t blank = line.find_first_of(" \t");
  const std::string_view word = line.substr(0, blank);
  const std::string_view args = blank == std::string_view::npos ? "" : Trim(line.substr(blank));
  const std::string command = AsciiLower(word);

  if (command == "rem") return 0;
  if (command == "cls") {
    machine.screen.ClearScreen();
    return 0;
  }
  if (command == "dir" || command == "type" || command == "echo") {
    Output output(machine, redirect, page);
    if (command == "dir")
      ListDirectory(machine, args, output);
    else if (command == "type")
      TypeFile(machine, args, output);
    else
      output.Line(args.empty() ? "ECHO is on" : args);
    try {
      output.Finish();
    } catch (const DosError&) {
      // A file that cannot be made (a folder, a name outside the game folder)
      // is reported, and the next line runs, as after a bad command.
      Say(machine, std::string(kCannotRedirect) + ": " + std::string(redirect));
    }
    return 0;
  }

  const bool batch_named = EndsWith(word, ".bat");
  if (batch_named && machine.files.Exists(word)) return RunBatch(machine, word, state);
  if (!batch_named && machine.programs.Find(word)) {
    const NestingLevel level(machine);
    if (!level.entered()) {
      Say(machine, kNestedTooDeeply);
      return 0;
    }
    ParentState parent(machine);
    try {
      // A child that replaces itself goes on as the replacement, as on DOS.
      return RunProgramChain(machine, std::string(word), MakeCommandTail(args));
    } catch (const DosError& error) {
      SayError(machine, word, error);
      return 1;
    }
  }
  if (!batch_named && machine.files.Exists(std::string(word) + ".bat")) {
    return RunBatch(machine, std::string(word) + ".bat", state);
  }
  if (machine.options().external_programs) {
    if (const auto program = FindExecutable(machine, word)) return SpawnAndWait(machine, *program, SplitWords(args));
  }
  Say(machine, kBadCommand);
  return 0;
}

}  // namespace

int RunCommandLine(Machine& machine, std::string_view line) {
  LineState state;
  return RunLine(machine, line, state);
}

}  // namespace talvanor
