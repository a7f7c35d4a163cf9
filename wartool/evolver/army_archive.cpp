/*
 * Measures how unlike two armies are by comparing the shares of their pieces by kind, by row and
 * by column. The archive uses that measure to keep at most `capacity_` high-scoring armies that
 * are unlike each other. `Offer` compares a newcomer with every member. Identical cells only raise
 * that member's score, and a member within `alike_` is replaced only by a strictly better score.
 * Otherwise the newcomer joins, pushing out the lowest score when the archive is full.
 */
#include "wartool/evolver/army_archive.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/rules/piece_kinds.h"

namespace talvanor::wartool {
namespace {

// Half the L1 distance of two tallies taken as shares: 0 for the same
// proportions, 1 for nothing in common.
template <size_t N>
double ShareDistance(const std::array<int, N>& a, const std::array<int, N>& b) {
  int total_a = 0, total_b = 0;
  for (size_t i = 0; i < N; ++i) {
    total_a += a[i];
    total_b += b[i];
  }
  // Two empty tallies count as the same (0), and one empty against one non-empty as wholly apart
  // (1).
  if (total_a == 0 || total_b == 0) return total_a == total_b ? 0 : 1;
  double distance = 0;
  // a = {2, 2} and b = {4, 0} give |0.5 - 1| + |0.5 - 0| = 1, halved to 0.5.
  for (size_t i = 0; i < N; ++i) distance += std::abs(double(a[i]) / total_a - double(b[i]) / total_b);
  return distance / 2;
}

struct Profile {
  // Indexed by the kind's value, from 1 to `kPieceKinds`. Slot 0 is never counted.
  std::array<int, kPieceKinds + 1> kinds{};
  std::array<int, kArmyRows> rows{};
  std::array<int, kArmyColumns> columns{};
};

Profile ProfileOf(const ArmyFile& army) {
  Profile profile;
  for (int i = 0; i < kArmyCells; ++i) {
    const int kind = static_cast<int>(army.cells[i]);
    // Cells whose value is 0 or above `kPieceKinds` are left out of all three tallies.
    if (kind <= 0 || kind > kPieceKinds) continue;
    ++profile.kinds[kind];
    ++profile.rows[i / kArmyColumns];
    ++profile.columns[i % kArmyColumns];
  }
  return profile;
}

}  // namespace

double ArmyDistance(const ArmyFile& a, const ArmyFile& b) {
  const Profile pa = ProfileOf(a), pb = ProfileOf(b);
  // The kind mix weighs fully, while rows and columns weigh half each, giving a total from 0 to 2.
  return ShareDistance(pa.kinds, pb.kinds) + (ShareDistance(pa.rows, pb.rows) + ShareDistance(pa.columns, pb.columns)) / 2;
}

bool ArmyArchive::Offer(ArchivedArmy entry) {
  if (capacity_ <= 0) return false;
  auto nearest = members_.end();
  // Starting at `alike_` means only members strictly nearer than `alike_` are matched.
  double nearest_distance = alike_;
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    // An identical army keeps the better of the two scores and does not enter as a new member.
    if (it->army.cells == entry.army.cells) {
      it->score = std::max(it->score, entry.score);
      return false;
    }
    const double distance = ArmyDistance(it->army, entry.army);
    if (distance < nearest_distance) {
      nearest_distance = distance;
      nearest = it;
    }
  }
  if (nearest != members_.end()) {
    if (entry.score <= nearest->score) return false;
    *nearest = std::move(entry);
    return true;
  }
  if (static_cast<int>(members_.size()) >= capacity_) {
    const auto weakest = std::min_element(members_.begin(), members_.end(),
                                          [](const ArchivedArmy& x, const ArchivedArmy& y) { return x.score < y.score; });
    // On a tie the member stays and the newcomer is refused.
    if (weakest->score >= entry.score) return false;
    members_.erase(weakest);
  }
  members_.push_back(std::move(entry));
  return true;
}

}  // namespace talvanor::wartool
