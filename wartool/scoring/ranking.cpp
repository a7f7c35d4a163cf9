/*
 * Turns a square of pairing results into standings. The constructor folds each ordered pair's two
 * sides into a MatrixCell through Cell and averages each army's cells into its points, win and
 * draw shares. It hands the pairwise scores to FitBradleyTerry for Elo-scale ratings and 95% half
 * widths, then sorts, ranks and marks the standings.
 */
#include "wartool/scoring/ranking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace talvanor::wartool {
namespace {

// Converts a natural-log strength into Elo points: a strength ten times another's sits 400 points
// above it.
constexpr double kEloPerNatural = 400 / 2.302585092994046;  // 400 / ln 10
// Two-sided 95% quantile of the normal distribution; it scales a standard error into a half width.
constexpr double kZ95 = 1.959963984540054;
// Every pairing counts one battle in a hundred as a drawn one more, so that an
// army that wins everything gets a large finite rating instead of infinity.
constexpr double kPriorDraws = 0.01;
constexpr int kMaxIterations = 100000;
constexpr double kTolerance = 1e-13;

// The inverse of a symmetric positive definite matrix (Gauss-Jordan).
std::vector<std::vector<double>> Inverse(std::vector<std::vector<double>> a) {
  const size_t n = a.size();
  std::vector<std::vector<double>> inv(n, std::vector<double>(n, 0));
  for (size_t i = 0; i < n; ++i) inv[i][i] = 1;
  for (size_t c = 0; c < n; ++c) {
    // Partial pivoting moves the row with the largest entry in column c up. The same swap on inv
    // keeps inv the product of every row step applied to a.
    size_t pivot = c;
    for (size_t r = c + 1; r < n; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
    }
    std::swap(a[c], a[pivot]);
    std::swap(inv[c], inv[pivot]);
    const double d = a[c][c];
    for (size_t k = 0; k < n; ++k) {
      a[c][k] /= d;
      inv[c][k] /= d;
    }
    for (size_t r = 0; r < n; ++r) {
      if (r == c || a[r][c] == 0) continue;
      const double f = a[r][c];
      for (size_t k = 0; k < n; ++k) {
        a[r][k] -= f * a[c][k];
        inv[r][k] -= f * inv[c][k];
      }
    }
  }
  return inv;
}

}  // namespace

Ratings FitBradleyTerry(const std::vector<std::vector<double>>& score,
                        const std::vector<std::vector<double>>& battles) {
  const size_t n = score.size();
  // Points won (with the prior's draws) and battles of each pair.
  std::vector<std::vector<double>> games(n, std::vector<double>(n, 0));
  std::vector<double> won(n, 0);
  for (size_t a = 0; a < n; ++a) {
    for (size_t b = 0; b < n; ++b) {
      if (a == b || battles[a][b] <= 0) continue;
      // Each battle counts 1 + kPriorDraws games and adds half the prior draw to a's points. An
      // army that won both of 2 battles against b gets games 2.02 and won 2.01. With nonnegative
      // scores, every army with games keeps won above 0, so its log stays finite.
      games[a][b] = battles[a][b] * (1 + kPriorDraws);
      won[a] += battles[a][b] * (score[a][b] + kPriorDraws / 2);
    }
  }
  // Minorise-maximise iterations (Hunter 2004), kept at geometric mean 1.
  std::vector<double> p(n, 1.0);
  // Each round sets a's strength to its points over the sum of games / (p[a] + p[b]), and an army
  // with no games keeps 1. Dividing by the geometric mean then fixes the scale, which the model
  // leaves free, so the mean log strength is 0 and the mean rating 1500.
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    std::vector<double> next(n, 1.0);
    for (size_t a = 0; a < n; ++a) {
      double denominator = 0;
      for (size_t b = 0; b < n; ++b) {
        if (games[a][b] > 0) denominator += games[a][b] / (p[a] + p[b]);
      }
      if (denominator > 0) next[a] = won[a] / denominator;
    }
    double log_mean = 0;
    for (double v : next) log_mean += std::log(v);
    log_mean /= static_cast<double>(n);
    double change = 0;
    for (size_t a = 0; a < n; ++a) {
      next[a] /= std::exp(log_mean);
      change = std::max(change, std::abs(std::log(next[a] / p[a])));
    }
    p = next;
    if (change < kTolerance) break;
  }

  Ratings out;
  for (size_t a = 0; a < n; ++a) out.rating.push_back(1500 + kEloPerNatural * std::log(p[a]));

  // Fisher information of the log strengths; its pseudo-inverse under the
  // constraint that the ratings keep their mean is the covariance.
  std::vector<std::vector<double>> info(n, std::vector<double>(n, 0));
  for (size_t a = 0; a < n; ++a) {
    for (size_t b = 0; b < n; ++b) {
      if (a == b || games[a][b] <= 0) continue;
      // pi is a's modelled chance against b; each game adds pi(1 - pi) of information, the most at
      // even strength.
      const double pi = p[a] / (p[a] + p[b]);
      const double v = games[a][b] * pi * (1 - pi);
      info[a][a] += v;
      info[a][b] -= v;
    }
  }
  // The rows of info sum to 0, so it has no inverse. Adding 1/n to every entry fills the one
  // direction, all strengths moving together, that the mean constraint removes. The inverse is
  // then the pseudo-inverse plus 1/n in every entry, which is why j is subtracted from each
  // diagonal entry below.
  const double j = 1.0 / static_cast<double>(n);
  for (auto& row : info) {
    for (double& v : row) v += j;
  }
  const auto cov = Inverse(info);
  for (size_t a = 0; a < n; ++a) {
    // The standard error in log units, scaled to Elo: a variance of 0.01 gives 1.96 × 173.7 × 0.1
    // ≈ 34 points; max keeps a rounding-negative variance at 0.
    out.half_width.push_back(kZ95 * kEloPerNatural * std::sqrt(std::max(0.0, cov[a][a] - j)));
  }
  return out;
}

Ranking::Ranking(std::vector<RankedArmy> armies, std::vector<std::vector<PairingResult>> games, int states)
    : armies_(std::move(armies)), games_(std::move(games)), states_(states) {
  const int n = static_cast<int>(armies_.size());
  std::vector<std::vector<double>> score(n, std::vector<double>(n, 0));
  std::vector<std::vector<double>> battles(n, std::vector<double>(n, 0));
  for (int a = 0; a < n; ++a) {
    Standing s;
    s.army = a;
    for (int b = 0; b < n; ++b) {
      if (a == b) continue;
      const MatrixCell cell = Cell(a, b);
      s.points += cell.points;
      s.win += cell.win;
      s.draw += cell.draw;
      score[a][b] = cell.win + cell.draw / 2;
      // In exact mode every start state was played, so a cell weighs 1 and the intervals below are
      // zero. Otherwise a cell rests on the states played once with each side, 2 × states battles.
      battles[a][b] = exact() ? 1 : 2.0 * states_;
    }
    s.points /= n - 1;
    s.win /= n - 1;
    s.draw /= n - 1;
    standings_.push_back(s);
  }
  const Ratings ratings = FitBradleyTerry(score, battles);
  for (Standing& s : standings_) {
    s.rating = ratings.rating[s.army];
    s.low = s.rating - (exact() ? 0 : ratings.half_width[s.army]);
    s.high = s.rating + (exact() ? 0 : ratings.half_width[s.army]);
  }
  // Ties on points fall to rating, then to name; stable_sort keeps the army order for anything
  // still level.
  std::stable_sort(standings_.begin(), standings_.end(), [&](const Standing& x, const Standing& y) {
    if (x.points != y.points) return x.points > y.points;
    if (x.rating != y.rating) return x.rating > y.rating;
    return armies_[x.army].name < armies_[y.army].name;
  });
  for (size_t i = 0; i < standings_.size(); ++i) {
    Standing& s = standings_[i];
    // Armies level on points share the first rank of their run, so points 1.2, 1.2, 0.9 rank 1, 1,
    // 3.
    const bool level = i > 0 && s.points == standings_[i - 1].points;
    s.rank = level ? standings_[i - 1].rank : static_cast<int>(i) + 1;
    if (!exact() && i > 0) {
      const Standing& above = standings_[i - 1];
      // The first standing and every exact standing keep the default true.
      s.separated = s.high < above.low || s.low > above.high;
    }
  }
}

MatrixCell Ranking::Cell(int row, int column) const {
  const PairingResult& as_south = games_[row][column];
  const PairingResult& as_north = games_[column][row];
  MatrixCell cell;
  // The row army's results as south come from games_[row][column] and as north from
  // games_[column][row]; each side weighs half.
  cell.win = (as_south.SouthWin() + as_north.NorthWin()) / 2;
  cell.draw = (as_south.Draw() + as_north.Draw()) / 2;
  cell.points = kPointsForWin * cell.win + kPointsForDraw * cell.draw;
  return cell;
}

uint64_t Ranking::battles() const {
  uint64_t total = 0;
  for (const auto& row : games_) {
    for (const PairingResult& r : row) total += r.states;
  }
  return total;
}

uint64_t Ranking::clicks() const {
  uint64_t total = 0;
  for (const auto& row : games_) {
    for (const PairingResult& r : row) total += r.clicks;
  }
  return total;
}

}  // namespace talvanor::wartool
