/*
 * Formats a HillState as terminal text: a standings table, a one-line summary of one challenge,
 * and the progress line shown while pairings are fought. StandingsText sizes its name and author
 * columns to the widest member and prints numbers through Fixed. ChallengeSummary reads the
 * challenge's place and pushed-off list against the members after that challenge.
 * PairingProgressText appends a battle rate to the ProgressLine text and narrows that text so the
 * whole line fits the terminal.
 */
#include "wartool/hill/hill_text.h"

#include <algorithm>

#include "wartool/outputs/fixed_text.h"
#include "wartool/outputs/progress_line.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {
namespace {

std::string Pad(const std::string& text, size_t width) {
  // The min keeps the padding count from wrapping below zero. Text as wide as or wider than
  // `width`, e.g. "cannon.war" at width 4, comes back unchanged.
  return text + std::string(width - std::min(width, text.size()), ' ');
}

}  // namespace

std::string StandingsText(const HillState& hill) {
  std::string out = "Hill of " + std::to_string(hill.members.size()) + " of " + std::to_string(hill.size) +
                    " armies after " + std::to_string(hill.history.size()) + " challenges, ";
  out += hill.exact() ? "exact (every battle of every pairing, both sides)"
                      : "ESTIMATES from " + std::to_string(hill.states) + " of the 65536 start states per pairing";
  // A rules version of 0 is left out of the heading.
  out += hill.rules_version > 0 ? ", rules version " + std::to_string(hill.rules_version) + ".\n\n" : ".\n\n";
  if (hill.members.empty()) return out + "No armies yet.\n";
  // The starting widths are the lengths of the headings "Army" and "Author", so the headings
  // always fit.
  size_t name_width = 4;
  size_t author_width = 6;
  for (const HillArmy& a : hill.members) {
    name_width = std::max(name_width, a.name.size());
    author_width = std::max(author_width, a.author.size());
  }
  out += "Rank  " + Pad("Army", name_width) + "  " + Pad("Author", author_width) +
         "  Age  Points   Win %  Draw %  Loss %  Rating\n";
  for (const HillArmy& a : hill.members) {
    out += Fixed("%4.0f  ", a.rank) + Pad(a.name, name_width) + "  " + Pad(a.author, author_width) +
           Fixed("  %3.0f", a.age) + Fixed("  %6.3f", a.points) + Fixed("  %6.2f", 100 * a.win) +
           Fixed("  %6.2f", 100 * a.draw) + Fixed("  %6.2f", 100 * a.loss) + Fixed("  %6.0f", a.rating) + "\n";
  }
  out += "\nPoints: expected points per battle (a win 2, a draw 1) against the other members, as wartool rank counts them.\n"
         "Age: the challenges an army has survived.\n";
  return out;
}

std::string ChallengeSummary(const HillState& hill, const HillChallenge& challenge) {
  if (challenge.place == 0) return challenge.army + " refused: " + challenge.refused + "\n";
  std::string out = challenge.army;
  // The challenger counts as pushed off at once when its own name is in pushed_off. It is then
  // absent from the members, so the total is members + 1, e.g. "came 6 of 6" with 5 members.
  const bool stays = std::find(challenge.pushed_off.begin(), challenge.pushed_off.end(), challenge.army) ==
                     challenge.pushed_off.end();
  out += stays ? " placed " + std::to_string(challenge.place) + " of " + std::to_string(hill.members.size())
               : " came " + std::to_string(challenge.place) + " of " + std::to_string(hill.members.size() + 1) +
                     " and is pushed off at once";
  for (const HillArmy& a : hill.members) {
    // Points are added only when a member holds the challenger's cells, so a challenger pushed off
    // at once shows none.
    if (a.cells == challenge.cells) out += Fixed(" (%.3f points per battle)", a.points);
  }
  std::string others;
  for (const std::string& name : challenge.pushed_off) {
    // The challenger's own name is left out here, because the sentence above already says it was
    // pushed off.
    if (name != challenge.army) others += (others.empty() ? "" : ", ") + name;
  }
  if (!others.empty()) out += "; pushed off: " + others;
  return out + ".\n";
}

std::string PairingProgressText(size_t pairing, size_t pairings, uint64_t done, uint64_t total, double elapsed_s) {
  const std::string task = "pairing " + std::to_string(pairing) + " of " + std::to_string(pairings);
  std::string rate;
  // The rate is shown only when both values are positive, which avoids dividing by zero at the
  // start.
  if (elapsed_s > 0 && done > 0) rate = Fixed("  %.0f battles/s", static_cast<double>(done) / elapsed_s);
  // The line without the rate fits the terminal; the rate goes first where it is narrow.
  const int columns = TerminalColumns() - static_cast<int>(rate.size());
  // The narrowed width never goes below 20 columns, even on a very narrow terminal.
  return ProgressLine::Text(task, done, total, elapsed_s, std::max(columns, 20)) + rate;
}

}  // namespace talvanor::wartool
