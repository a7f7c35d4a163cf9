/*
 * Writes the trace to a file opened for appending: a start line with the trimmed army names, then
 * a click line for each click, then an end line with the reason. The click and end lines share
 * WriteState's counts and field hash. Each method returns at once when no file was opened.
 */
#include "battle/view/trace.h"

#include <cstdio>

#include "platform/dos_names.h"
#include "platform/number_format.h"

namespace talvanor {

BattleTrace::BattleTrace(const std::string& path) {
  if (!path.empty()) out_ = std::make_unique<std::ofstream>(path, std::ios::app);
}

void BattleTrace::Start(std::string_view south, std::string_view north) {
  if (!out_) return;
  *out_ << "start south " << dos_names::TrimName(south) << " north " << dos_names::TrimName(north) << '\n';
}

void BattleTrace::Click(const BattleState& battle) {
  if (!out_) return;
  *out_ << "click ";
  WriteState(battle);
}

void BattleTrace::End(std::string_view reason, const BattleState& battle) {
  if (!out_) return;
  *out_ << "end " << reason << " click ";
  WriteState(battle);
  // Only the end line flushes, so click lines may wait in the stream buffer until then.
  out_->flush();
}

void BattleTrace::WriteState(const BattleState& battle) {
  // Sixteen hex digits and the terminating null; zero padding keeps every hash the same width.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(FieldHash(battle)));
  *out_ << CompactNumber(battle.click_counter) << " north " << CompactNumber(battle.north_score) << " south "
        << CompactNumber(battle.south_score) << " field " << hash << '\n';
}

}  // namespace talvanor
