/*
 * Builds and draws the progress line on standard error. Text assembles the task, a bar sized to
 * the terminal, the share, the counts and the time left. Show redraws the line in place with a
 * carriage return and an erase-to-end code, and Clear wipes it. The drawn_ flag records whether a
 * line is on screen, so Clear and the destructor write nothing when none was drawn.
 * TerminalColumns asks the terminal through ioctl on standard error, then falls back to the
 * COLUMNS variable, then to 80.
 */
#include "wartool/outputs/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace talvanor::wartool {
namespace {

constexpr int kBarWidth = 30;
constexpr int kShortestBar = 10;

// The filled count is truncated, so a part of 0.5 with a width of 30 gives 15 '#' and 15 '.'. The
// result is width plus two characters, counting its brackets.
std::string Bar(double part, int width) {
  const int filled = static_cast<int>(part * width);
  std::string bar = "[";
  bar.append(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(width - filled), '.');
  return bar + ']';
}

// The parts joined by two blanks, the empty ones left out.
std::string Join(std::initializer_list<std::string> parts) {
  std::string line;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!line.empty()) line += "  ";
    line += part;
  }
  return line;
}

}  // namespace

std::string Duration(double seconds) {
  // Negative seconds count as zero and the rest round to the nearest second: 3723.4 gives 3723,
  // printed as 1:02:03, and 65 gives 1:05.
  const auto s = static_cast<long>(std::lround(std::max(seconds, 0.0)));
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  }
  return text;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int TerminalColumns() {
  winsize size{};
  // The ioctl fails when standard error is not a terminal, and a column count of zero is treated
  // as unknown.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    const int value = std::atoi(columns);
    if (value > 0) return value;
  }
  return 80;
}

std::string FitToColumns(std::string text, int columns) {
  // One column is always kept free, and at least one character survives for zero or negative
  // columns: 80 columns allow 79 characters.
  const size_t room = static_cast<size_t>(std::max(columns - 1, 1));
  if (text.size() > room) text.resize(room);
  return text;
}

ProgressLine::ProgressLine(std::ostream& out, bool shown)
    : out_(out), shown_(shown), start_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() { Clear(); }

std::string ProgressLine::Text(const std::string& task, uint64_t done, uint64_t total, double elapsed_s,
                               int columns) {
  // A total of zero counts as complete, so the share reads 100% instead of dividing by zero.
  const double part = total ? static_cast<double>(done) / static_cast<double>(total) : 1;
  char share[8];
  std::snprintf(share, sizeof share, "%3d%%", static_cast<int>(part * 100));
  const std::string counts = std::to_string(done) + " of " + std::to_string(total) + " battles";
  std::string left;
  // The time left is extrapolated from the mean time per finished battle: 20 of 100 done in 10 s
  // leaves 80 × 10 / 20 = 40 s, shown as 0:40. It is left out before the first battle and after
  // the last.
  if (done > 0 && done < total) {
    left = Duration(elapsed_s * static_cast<double>(total - done) / static_cast<double>(done)) + " left";
  }
  const size_t room = static_cast<size_t>(std::max(columns - 1, 1));
  // The bar takes what the words leave, down to its shortest.
  const size_t words = Join({task, "[]", share, counts, left}).size();
  const int bar = static_cast<int>(std::min<size_t>(kBarWidth, room > words ? room - words : 0));
  if (bar >= kShortestBar) return Join({task, Bar(part, bar), share, counts, left});
  // With no bar, the full words are kept whole when they fit.
  if (Join({task, share, counts, left}).size() <= room) return Join({task, share, counts, left});
  const std::string figures = Join({share, left});
  // When even the share and the time left with their separator barely fit, they are cut and the
  // task is dropped.
  if (figures.size() + 2 >= room) return FitToColumns(figures, columns);
  // The task is cut to leave room for the two blanks and the figures. One is added because
  // FitToColumns keeps one column fewer than it is given.
  return Join({FitToColumns(task, static_cast<int>(room - figures.size() - 2) + 1), figures});
}

double ProgressLine::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::Update(uint64_t done, uint64_t total) {
  if (shown_) Show(Text(task_, done, total, Elapsed(), TerminalColumns()));
}

void ProgressLine::Show(const std::string& text) {
  if (!shown_) return;
  // Fitted to the terminal, so that it never wraps; the rest of the line is
  // wiped, as an earlier line may have been longer.
  out_ << '\r' << FitToColumns(text, TerminalColumns()) << "\033[K" << std::flush;
  // Set only after a write, so Clear erases nothing until something has been drawn.
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  out_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

}  // namespace talvanor::wartool
