/*
 * A simpler progress line with no fitting to the terminal. Text always draws a bar of kBarWidth
 * followed by the share, the battle counts and the time left. Show redraws the line after a
 * carriage return, and Clear erases it only once something has been drawn.
 */
#include "wartool/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talvanor::wartool {
namespace {

constexpr int kBarWidth = 30;

}  // namespace

std::string Duration(double seconds) {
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

ProgressLine::ProgressLine(std::ostream& out, bool shown)
    : out_(out), shown_(shown), start_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() { Clear(); }

std::string ProgressLine::Text(uint64_t done, uint64_t total, double elapsed_s) {
  const double part = total ? static_cast<double>(done) / static_cast<double>(total) : 1;
  // Truncated: 2 of 3 done gives a part of 0.667, which makes 20 '#' followed by 10 '.'.
  const int filled = static_cast<int>(part * kBarWidth);
  std::string line(1, '[');
  line.append(filled, '#').append(kBarWidth - filled, '.').append("] ");
  char figures[96];
  std::snprintf(figures, sizeof figures, "%3d%%  %llu of %llu battles", static_cast<int>(part * 100),
                static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
  line += figures;
  // The time left is the elapsed time per finished battle multiplied by the battles still to play.
  // It is left out before the first battle and at completion.
  if (done > 0 && done < total) {
    line += "  " + Duration(elapsed_s * static_cast<double>(total - done) / static_cast<double>(done)) + " left";
  }
  return line;
}

double ProgressLine::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::Update(uint64_t done, uint64_t total) {
  if (shown_) Show(Text(done, total, Elapsed()));
}

void ProgressLine::Show(const std::string& text) {
  if (!shown_) return;
  // Blanks after the text wipe what a longer earlier line left.
  out_ << '\r' << text << "   " << std::flush;
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  out_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

}  // namespace talvanor::wartool
