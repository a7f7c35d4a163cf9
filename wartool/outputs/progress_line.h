// The progress line of a long scoring on standard error: what is being done,
// a bar, the battles played and the time left, redrawn in place and fitted to
// the terminal's width, so that it never wraps. Shown only on a terminal, so
// that logs and pipes stay clean.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace talvanor::wartool {

// "1:05", "1:02:03".
std::string Duration(double seconds);

// The columns of the terminal standard error writes to (COLUMNS, else 80
// when it cannot be asked).
int TerminalColumns();

// `text` cut to fit a terminal line of `columns` (one column is left free:
// a full line wraps on some terminals).
std::string FitToColumns(std::string text, int columns);

class ProgressLine {
 public:
  // `shown` false: every call does nothing.
  ProgressLine(std::ostream& out, bool shown);
  ~ProgressLine();

  // What the battles are for ("hunters.war against kamikaze.war").
  void set_task(std::string task) { task_ = std::move(task); }
  void Update(uint64_t done, uint64_t total);
  // Any text in the line's place (a caller's own figures).
  void Show(const std::string& text);
  // Seconds since the line was made.
  double Elapsed() const;
  // Removes the line (before the results are printed).
  void Clear();

  // The line after `elapsed_s` seconds on a terminal of `columns`: the
  // bar shrinks and then goes, the counts go, then the task is cut; the
  // share done and the time left stay longest.
  static std::string Text(const std::string& task, uint64_t done, uint64_t total, double elapsed_s, int columns);

 private:
  std::ostream& out_;
  bool shown_;
  bool drawn_ = false;
  std::string task_;
  std::chrono::steady_clock::time_point start_;
};

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

}  // namespace talvanor::wartool
