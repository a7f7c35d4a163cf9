// wartool bench: one army against a benchmark suite (a folder of opponents),
// as south and as north, scored 0-100.
#include <cstdio>
#include <filesystem>

#include "wartool/army_inputs.h"
#include "wartool/command_scorer.h"
#include "wartool/commands.h"
#include "wartool/fixed_text.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

// Win, draw and loss of one side, in per cent.
std::string SideText(double win, double draw) {
  return Fixed("%6.2f", 100 * win) + Fixed("%6.2f", 100 * draw) + Fixed("%7.2f", 100 * (1 - win - draw));
}

}  // namespace

int RunBench(const BenchOptions& options, Console& console) {
  const LoadedArmy army = LoadArmy(options.army);
  std::error_code ec;
  if (!fs::is_directory(options.suite, ec)) {
    throw InputError(options.suite + ": a suite is a folder of army files, and there is no such folder");
  }
  std::vector<LoadedArmy> members = LoadArmies({options.suite});
  // The army does not meet itself (a member with the same cells): a battle
  // against a copy is worth half the points whatever the army.
  const uint64_t own_cells = CellsHash(army.army);
  const auto left_out = std::erase_if(members, [&](const LoadedArmy& m) { return CellsHash(m.army) == own_cells; });
  if (members.empty()) throw InputError(options.suite + ": the suite holds no opponents for " + army.name);

  CommandScorer scorer(console, options.play);
  std::vector<ArmyFile> suite;
  for (const LoadedArmy& m : members) suite.push_back(m.army);
  const SuiteResult result = scorer.PlaySuite(army.army, suite);

  std::ostream& out = console.out;
  const std::string suite_name = fs::path(options.suite).lexically_normal().filename().string();
  out << "Benchmark of " << army.name << " (" << TrimmedAuthor(army.army) << ") against the suite "
      << (suite_name.empty() ? options.suite : suite_name) << " (" << members.size() << " armies"
      << (left_out ? "; the army itself left out" : "") << "), ";
  if (scorer.states().exact()) {
    out << "exact.\n";
  } else {
    out << "ESTIMATE from " << scorer.states().size() << " of the 65536 start states.\n";
  }
  out << "\nScore " << Fixed("%.1f", result.Score()) << " of 100"
      << "  (points won over the points of winning every battle)\n\n";
  size_t width = 8;
  for (const LoadedArmy& m : members) width = std::max(width, m.name.size());
  out << "Opponent" << std::string(width - 8, ' ')
      << "    as south: win  draw   loss    as north: win  draw   loss   points\n";
  for (size_t i = 0; i < members.size(); ++i) {
    const PairingResult& south = result.as_south[i];
    const PairingResult& north = result.as_north[i];
    out << members[i].name << std::string(width - members[i].name.size(), ' ') << "          "
        << SideText(south.SouthWin(), south.Draw()) << "          " << SideText(north.NorthWin(), north.Draw())
        << Fixed("  %6.3f", result.PointsAgainst(i)) << "\n";
  }
  out << "\nWin, draw and loss in per cent of the battles; points per battle (a win " << kPointsForWin
      << ", a draw " << kPointsForDraw << ").\n";
  return 0;
}

}  // namespace talvanor::wartool
