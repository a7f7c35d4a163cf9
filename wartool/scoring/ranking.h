// A ranking of armies from every ordered pairing: the score matrix, the
// standings by expected points and Bradley-Terry ratings on the Elo scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {

struct RankedArmy {
  std::string name;    // file name
  std::string author;  // trailing blanks removed
};

// Row army against column army, both sides combined (each side once).
struct MatrixCell {
  double win = 0;
  double draw = 0;
  double points = 0;  // expected points per battle, 0 .. 2
};

struct Standing {
  int army = 0;        // index into Ranking::armies
  int rank = 0;        // armies level on points share a rank
  double points = 0;   // expected points per battle over all its battles
  double win = 0;
  double draw = 0;
  double rating = 0;   // Elo scale, the mean of all armies 1500
  double low = 0;      // 95% interval of the rating (sample mode)
  double high = 0;
  bool separated = true;  // false: its interval overlaps the one ranked above
};

// Bradley-Terry strengths fitted to pairwise scores. `score[a][b]` is a's
// share of the points against b (a win 1, a draw 1/2) and `battles[a][b]`
// how many battles it rests on. Gives each army's rating on the Elo scale
// (mean 1500) and, in `half_width`, half the width of its 95% interval.
struct Ratings {
  std::vector<double> rating;
  std::vector<double> half_width;
};
Ratings FitBradleyTerry(const std::vector<std::vector<double>>& score,
                        const std::vector<std::vector<double>>& battles);

class Ranking {
 public:
  // `games[a][b]`: army a south against army b north (the diagonal unused).
  // `states`: the state set every pairing was played over.
  Ranking(std::vector<RankedArmy> armies, std::vector<std::vector<PairingResult>> games, int states);

  bool exact() const { return states_ == kStartStates; }
  int states() const { return states_; }
  const std::vector<RankedArmy>& armies() const { return armies_; }
  const std::vector<std::vector<PairingResult>>& games() const { return games_; }
  // Best first.
  const std::vector<Standing>& standings() const { return standings_; }
  MatrixCell Cell(int row, int column) const;
  // Battles played in all and their clicks added up.
  uint64_t battles() const;
  uint64_t clicks() const;

 private:
  std::vector<RankedArmy> armies_;
  std::vector<std::vector<PairingResult>> games_;
  int states_;
  std::vector<Standing> standings_;
};

}  // namespace talvanor::wartool
