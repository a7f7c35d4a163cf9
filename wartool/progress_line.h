// The progress line of a long scoring on standard error: a bar, the battles
// played and the time left, redrawn in place. Shown only on a terminal, so
// that logs and pipes stay clean.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace talvanor::wartool {

// "1:05", "1:02:03".
std::string Duration(double seconds);

class ProgressLine {
 public:
  // `shown` false: every call does nothing.
  ProgressLine(std::ostream& out, bool shown);
  ~ProgressLine();

  void Update(uint64_t done, uint64_t total);
  // Any text in the line's place (a caller's own figures).
  void Show(const std::string& text);
  // Seconds since the line was made.
  double Elapsed() const;
  // Removes the line (before the results are printed).
  void Clear();

  // The text of the line after `elapsed_s` seconds.
  static std::string Text(uint64_t done, uint64_t total, double elapsed_s);

 private:
  std::ostream& out_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
};

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

}  // namespace talvanor::wartool
