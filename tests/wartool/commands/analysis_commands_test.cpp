// wartool odds, rank, merge and bench as a player runs them: output,
// files written, and bad input refused with nothing written.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/support/test_support.h"
#include "tests/wartool/command_fixture.h"
#include "tests/battle/scoring/scoring_fixtures.h"
#include "wartool/outputs/progress_line.h"
#include "wartool/scoring/shard_parts.h"
#include "wartool/scoring/scoring_library.h"
#include "wartool/wartool.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// gtest builds a new fixture for each test, so every test starts with the same three armies twice
// over: loose in the scratch folder for commands that take files, and in armies/ for commands that
// take a folder.
class AnalysisCommandTest : public testing::CommandFixture {
 protected:
  AnalysisCommandTest() {
    WriteArmy("duel_s.war", testing::DuelSouth());
    WriteArmy("duel_n.war", testing::DuelNorth());
    WriteArmy("rush_n.war", testing::RushNorth());
    // The folder must exist before WriteArmy can place files under armies/.
    fs::create_directory(dir.path() / "armies");
    WriteArmy("armies/duel_s.war", testing::DuelSouth());
    WriteArmy("armies/duel_n.war", testing::DuelNorth());
    WriteArmy("armies/rush_n.war", testing::RushNorth());
  }
};

TEST_F(AnalysisCommandTest, OddsJsonHasEveryEndingAndReplayableSeeds) {
  // Passing "-" after --json sends the JSON to standard output, which is what lets the test parse
  // out.str() directly.
  ASSERT_EQ(Run({"odds", "@duel_s.war", "@duel_n.war", "--json", "-"}), 0) << err.str();
  EXPECT_EQ(err.str(), "");  // no progress line when standard error is no terminal
  const std::string text = out.str();
  // A single newline means the whole answer is one JSON object on one line, so parsing the full
  // text cannot silently skip anything after it.
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "exactly one JSON object";
  const Json j = Json::parse(text);
  EXPECT_EQ(j["south"], "duel_s.war");
  EXPECT_EQ(j["north"], "duel_n.war");
  EXPECT_EQ(j["states"], kStartStates);
  ASSERT_EQ(j["endings"].size(), 5u);
  uint32_t states = 0;
  double shares = 0;
  uint64_t longest_possible = 0;
  // Each ending is checked for consistency: a positive share goes with a positive state count, and
  // a seed is present exactly when the ending occurred.
  for (Ending e : kAllEndings) {
    const Json& entry = j["endings"][std::string(EndingName(e))];
    const auto n = entry["states"].get<uint32_t>();
    states += n;
    shares += entry["share"].get<double>();
    // A share above zero and a state count above zero must agree, so an ending that never happened
    // cannot appear with a rounded-up share.
    EXPECT_EQ(entry["share"].get<double>() > 0, n > 0) << EndingName(e);
    if (n > 0) {
      // The seed replays a battle that ends this way.
      const auto k = StartOfSeedText(entry["seed"].get<std::string>());
      ASSERT_TRUE(k.has_value()) << entry;
      const Outcome outcome = PlayBattle(testing::DuelSouth(), testing::DuelNorth(), StartState(*k));
      EXPECT_EQ(outcome.ending, e) << entry;
    } else {
      EXPECT_FALSE(entry.contains("seed")) << EndingName(e);
    }
    // Counting every state at 150 clicks gives the ceiling that the reported click total must not
    // exceed.
    longest_possible += uint64_t{n} * 150;
  }
  EXPECT_EQ(states, static_cast<uint32_t>(kStartStates));
  // Shares are doubles, so their sum is compared to 1 with a tolerance of 1e-12 rather than
  // exactly.
  EXPECT_NEAR(shares, 1, 1e-12);
  EXPECT_GT(j["clicks"].get<uint64_t>(), 0u);
  EXPECT_LE(j["clicks"].get<uint64_t>(), longest_possible);

  // The figures are the scoring library's, shares with full precision.
  ASSERT_EQ(Run({"odds", "@duel_s.war", "@duel_n.war", "--json", "-", "--sample", "3000"}), 0) << err.str();
  const Json sampled = Json::parse(out.str());
  const PairingResult r = Scorer().Play(testing::DuelSouth(), testing::DuelNorth(), StateSet::Sample(3000));
  EXPECT_EQ(sampled["clicks"].get<uint64_t>(), r.clicks);
  for (Ending e : kAllEndings) {
    const Json& entry = sampled["endings"][std::string(EndingName(e))];
    EXPECT_EQ(entry["states"].get<uint32_t>(), r[e].states);
    // Exact equality of the doubles shows that the share survives printing and parsing with no
    // digits lost.
    EXPECT_EQ(entry["share"].get<double>(), r.Share(e));
  }
}

TEST_F(AnalysisCommandTest, OddsTablesBothWaysAndAsEstimates) {
  // --both plays the pairing with the sides swapped as well, so the text holds a second table and
  // a combined one.
  ASSERT_EQ(Run({"odds", "@duel_s.war", "@duel_n.war", "--both", "--sample", "400"}), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("ESTIMATE from 400 of the 65536 start states"), std::string::npos) << text;
  EXPECT_NE(text.find("South  duel_s.war  (South duel)"), std::string::npos) << text;
  // In the swapped table duel_n.war appears on the South row, which is how the test tells the
  // second table from the first.
  EXPECT_NE(text.find("South  duel_n.war  (North duel)"), std::string::npos) << "the swapped table";
  EXPECT_NE(text.find("Combined, each army once on each side"), std::string::npos);
  EXPECT_NE(text.find("95% interval"), std::string::npos);

  ASSERT_EQ(Run({"odds", "@duel_s.war", "@duel_n.war", "--both", "--json", "-", "--sample", "400"}), 0);
  const Json j = Json::parse(out.str());
  // Every figure of the text is there, the combined ones too.
  for (const char* figure : {"south_wins", "north_wins", "draws", "points", "battle_length"}) {
    EXPECT_TRUE(j.contains(figure)) << figure;
  }
  const Json& combined = j["combined"];
  // The first army's combined win share is the mean of its wins as south and its wins as north in
  // the swapped table. For example, 0.6 and 0.4 give 0.5.
  const double first = (j["south_wins"]["share"].get<double>() + j["swapped"]["north_wins"]["share"].get<double>()) / 2;
  EXPECT_DOUBLE_EQ(combined["wins"][0]["share"].get<double>(), first);
  // Combined points are two per win plus one per draw, so a 0.5 win share with a 0.2 draw share
  // gives 1.2.
  EXPECT_DOUBLE_EQ(combined["points"][0].get<double>(),
                   2 * first + combined["draws"]["share"].get<double>());
  // Each interval holds its two ends, low then high.
  EXPECT_EQ(combined["wins"][1]["interval"].size(), 2u);

  // A JSON file beside the table; the same JSON.
  ASSERT_EQ(Run({"odds", "@duel_s.war", "@duel_n.war", "--both", "--json", "@odds.json", "--sample", "400"}), 0);
  EXPECT_NE(out.str().find("Combined, each army once on each side"), std::string::npos);
  EXPECT_EQ(Json::parse(dir.Read("odds.json")), j);
  EXPECT_EQ(j["states"], 400);
  EXPECT_EQ(j["sample"], true);
  EXPECT_EQ(j["swapped"]["south"], "duel_n.war");
  const Json& north = j["endings"]["north"];
  // The interval must enclose the share it belongs to.
  EXPECT_LE(north["interval"][0].get<double>(), north["share"].get<double>());
  EXPECT_GE(north["interval"][1].get<double>(), north["share"].get<double>());
}

// The files and standings of a ranking.
struct RankRun {
  // The process status together with the standings text and the raw contents of the three files,
  // so two runs can be compared byte for byte.
  int status = 0;
  std::string standings, csv, json, png;
};

class RankTest : public AnalysisCommandTest {
 protected:
  // Adds --csv, --json and --png, each naming tag.<kind> in the scratch folder, so different runs
  // use different tags and never overwrite each other's files.
  RankRun Rank(std::vector<std::string> args, const std::string& tag) {
    for (const char* kind : {"csv", "json", "png"}) {
      args.push_back(std::string("--") + kind);
      args.push_back("@" + tag + "." + kind);
    }
    RankRun r;
    r.status = Run(args);
    r.standings = out.str();
    r.csv = dir.Read(tag + ".csv");
    r.json = dir.Read(tag + ".json");
    r.png = dir.Read(tag + ".png");
    return r;
  }
};

TEST_F(RankTest, ShardsMergedGiveTheSameRankingAsOneRun) {
  // One unsharded run gives the reference output that the merged shards must reproduce exactly.
  const RankRun whole = Rank({"rank", "@armies", "--sample", "300"}, "whole");
  ASSERT_EQ(whole.status, 0) << err.str();
  // Six pairings over four shards: parts of one and two pairings.
  std::vector<std::string> merge = {"merge"};
  for (int i = 1; i <= 4; ++i) {
    const std::string part = "part" + std::to_string(i) + ".json";
    // Each shard writes only its own part file and prints a "Shard i/4" line that names which
    // shard it is.
    ASSERT_EQ(Run({"rank", "@armies", "--sample", "300", "--shard", std::to_string(i) + "/4", "--part", "@" + part}), 0)
        << err.str();
    EXPECT_NE(out.str().find("Shard " + std::to_string(i) + "/4"), std::string::npos);
    merge.push_back("@" + part);
  }
  // The merge list now reads part3, part2, part1, part4, so the merged result cannot rely on the
  // parts being given in shard order.
  std::swap(merge[1], merge[3]);  // any order
  const RankRun merged = Rank(merge, "merged");
  ASSERT_EQ(merged.status, 0) << err.str();
  EXPECT_EQ(merged.standings, whole.standings);
  EXPECT_EQ(merged.csv, whole.csv);
  EXPECT_EQ(merged.json, whole.json);
  // Even the PNG bytes must match, so the merge has to rebuild the same picture and not just the
  // same figures.
  EXPECT_EQ(merged.png, whole.png);
}

TEST_F(RankTest, MissingShardsAreNamedWithTheCommandsThatComputeJustThose) {
  std::vector<std::string> merge = {"merge"};
  // Only shards 1 and 3 are computed, which leaves 2 and 4 for the merge to report as missing.
  for (const char* shard : {"1", "3"}) {
    const std::string part = std::string("@part") + shard + ".json";
    ASSERT_EQ(Run({"rank", "@armies", "--sample", "40", "--shard", std::string(shard) + "/4", "--part", part}), 0);
    merge.push_back(part);
  }
  RankRun r = Rank(merge, "merged");
  // The merge refuses with status 2 and prints nothing on standard output.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(r.json, "") << "nothing written from an incomplete set";
  std::istringstream said(err.str());
  std::string line;
  std::getline(said, line);
  // The first line of standard error names the missing shards; each line after it is a whole
  // command.
  EXPECT_NE(line.find("shards 2/4 and 4/4 are missing; nothing written"), std::string::npos) << err.str();
  std::vector<std::vector<std::string>> commands;
  // Each printed line is split into words. "wartool" is dropped and the rest goes to Run
  // unchanged, because those words do not start with "@" and their paths are used as printed.
  while (std::getline(said, line)) {
    std::istringstream words(line);
    std::vector<std::string> args{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    ASSERT_GE(args.size(), 2u) << line;
    EXPECT_EQ(args[0], "wartool");
    commands.emplace_back(args.begin() + 1, args.end());
  }
  ASSERT_EQ(commands.size(), 2u) << err.str();
  // Running the printed commands must create exactly part2.json and part4.json, the files the
  // later merge needs.
  for (const auto& command : commands) ASSERT_EQ(Run(command), 0) << err.str();
  EXPECT_TRUE(fs::exists(dir.path() / "part2.json"));
  EXPECT_TRUE(fs::exists(dir.path() / "part4.json"));
  merge.push_back("@part2.json");
  merge.push_back("@part4.json");
  r = Rank(merge, "merged");
  ASSERT_EQ(r.status, 0) << err.str();
  // Once completed, the merge must equal a one-shot ranking with the same sample of 40.
  EXPECT_EQ(r.json, Rank({"rank", "@armies", "--sample", "40"}, "whole").json);
}

// A part made by moving one battle from one ending to another, its figures
// still adding up and its checksum made to fit: only playing it again shows it.
TEST_F(RankTest, SpotChecksCatchAPartWithOneResultChanged) {
  ASSERT_EQ(Run({"rank", "@armies", "--sample", "64", "--shard", "1/2", "--part", "@p1.json"}), 0) << err.str();
  ASSERT_EQ(Run({"rank", "@armies", "--sample", "64", "--shard", "2/2", "--part", "@p2.json"}), 0) << err.str();
  // Moves one battle of pairing 1 in the second part to another ending and reseals its checksum,
  // so only replaying that pairing can catch the change.
  WriteChangedPart("p2.json", 1, "changed.json");

  // Without --verify the changed part passes, because its totals add up and its checksum fits.
  EXPECT_EQ(Rank({"merge", "@p1.json", "@changed.json"}, "trusted").status, 0) << "it adds up: " << err.str();
  // With --verify the pairing is replayed and the mismatch refuses the merge; the empty list means
  // there are no particular file names to check.
  ExpectRefused({"merge", "@p1.json", "@changed.json", "--verify"}, "changed.json: spot check failed", "--verify",
                {});
  // "--verify 1" on genuine parts must pass and must still give the exact one-shot result, so spot
  // checks do not change the figures.
  const RankRun checked = Rank({"merge", "@p1.json", "@p2.json", "--verify", "1"}, "checked");
  ASSERT_EQ(checked.status, 0) << err.str();
  EXPECT_EQ(checked.json, Rank({"rank", "@armies", "--sample", "64"}, "whole").json);
}

TEST_F(RankTest, StandingsMatrixAndPicture) {
  const RankRun r = Rank({"rank", "@duel_s.war", "@duel_n.war", "@rush_n.war", "--sample", "300", "-j", "1"}, "r");
  ASSERT_EQ(r.status, 0) << err.str();
  // The JSON must be identical for one thread and for two, so the order of work cannot leak into
  // the results.
  EXPECT_EQ(Rank({"rank", "@duel_s.war", "@duel_n.war", "@rush_n.war", "--sample", "300", "-j", "2"}, "r2").json,
            r.json)
      << "the same for any number of threads";
  EXPECT_NE(r.standings.find("Ranking of 3 armies"), std::string::npos) << r.standings;
  EXPECT_NE(r.standings.find("ESTIMATES"), std::string::npos);

  const Json j = Json::parse(r.json);
  ASSERT_EQ(j["armies"].size(), 3u);
  double rating_sum = 0;
  // Starting above any points value lets the first army pass; after that, each army's points must
  // not exceed those of the one ranked above it.
  double previous_points = 3;
  std::set<std::string> names;
  for (size_t i = 0; i < 3; ++i) {
    const Json& a = j["armies"][i];
    names.insert(a["name"].get<std::string>());
    EXPECT_EQ(a["rank"], i + 1);
    EXPECT_LE(a["points"].get<double>(), previous_points);
    previous_points = a["points"].get<double>();
    // Points equal twice the win share plus the draw share, for example 2·0.4 + 0.3 = 1.1,
    // allowing for floating-point rounding.
    EXPECT_NEAR(a["points"].get<double>(), 2 * a["win"].get<double>() + a["draw"].get<double>(), 1e-12);
    rating_sum += a["rating"].get<double>();
  }
  EXPECT_EQ(names, (std::set<std::string>{"duel_s.war", "duel_n.war", "rush_n.war"}));
  // The ratings average to 1500 within 1e-6.
  EXPECT_NEAR(rating_sum / 3, 1500, 1e-6);
  // Row against column and column against row share out the points of a battle.
  const Json& points = j["matrix"]["points"];
  // The diagonal is null because an army does not meet itself.
  EXPECT_TRUE(points[1][1].is_null());
  // The two directions of one pairing split two points between them, so 1.25 one way means 0.75
  // the other.
  EXPECT_NEAR(points[0][1].get<double>() + points[1][0].get<double>(), 2, 1e-12);

  std::istringstream csv(r.csv);
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "army,opponent,win,draw,points");
  int rows = 0;
  while (std::getline(csv, line)) ++rows;
  // Three armies each facing two opponents give six data rows below the header.
  EXPECT_EQ(rows, 6);

  // The picture: a PNG at least a game screen in size, in the game's colours.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // The libpng simplified API reads the image straight from the bytes in memory; a failure here
  // means the file is not a valid PNG.
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, r.png.data(), r.png.size()));
  EXPECT_GE(image.width, 640u);
  EXPECT_GE(image.height, 480u);
  // Asking for RGB output gives three bytes per pixel whatever the stored format, so the loop
  // below can step by 3.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  std::set<uint32_t> colours;
  // Each pixel is packed as 0xRRGGBB, so its colour can be compared with the hex constants below.
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  // Red to green for the legend's five steps, yellow letters on the blue title.
  for (uint32_t colour : {0xAA0000u, 0xFF5555u, 0xFFFF55u, 0x55FF55u, 0x00AA00u, 0x0000AAu}) {
    EXPECT_TRUE(colours.contains(colour)) << std::hex << colour;
  }
  // At most sixteen distinct colours are allowed in the whole picture.
  EXPECT_LE(colours.size(), 16u);
}

TEST_F(AnalysisCommandTest, BenchScoresAgainstEveryOtherMemberOfTheSuite) {
  // The suite folder also holds duel_s.war itself, so the bench must leave it out and keep two
  // opponents.
  ASSERT_EQ(Run({"bench", "@armies/duel_s.war", "@armies", "--sample", "200"}), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("(2 armies; the army itself left out)"), std::string::npos) << text;
  const ArmyFile suite[] = {testing::DuelNorth(), testing::RushNorth()};
  // The expected score comes from the library over the same two opponents and the same 200-state
  // sample; it is printed with one decimal, as the command prints it.
  const double score = ScoreAgainstSuite(Scorer(), testing::DuelSouth(), suite, StateSet::Sample(200)).Score();
  char expected[32];
  std::snprintf(expected, sizeof expected, "Score %.1f of 100", score);
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_NE(text.find("duel_n.war"), std::string::npos);
  EXPECT_NE(text.find("rush_n.war"), std::string::npos);
}

// A bench in shards: the merged text, JSON and CSV are those of one run (the
// army itself left out of its own suite), and a missing shard is named with
// the command that computes it.
TEST_F(AnalysisCommandTest, BenchShardsMergedGiveTheFilesOfOneRun) {
  const std::vector<std::string> bench = {"bench", "@armies/duel_s.war", "@armies", "--sample", "48"};
  // Copies the base bench words and appends the extra ones, so each variant starts from the same
  // command.
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = bench;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  ASSERT_EQ(Run(with({"--json", "@whole.json", "--csv", "@whole.csv"})), 0) << err.str();
  // The plain run with no output files gives the text that the merged result must print.
  ASSERT_EQ(Run(bench), 0) << err.str();
  const std::string whole = out.str();
  // Four pairings (two members, met both ways) over three shards.
  for (const char* i : {"1", "3"}) {
    ASSERT_EQ(Run(with({"--shard", std::string(i) + "/3", "--part", std::string("@b") + i + ".json"})), 0) << err.str();
    EXPECT_NE(out.str().find(std::string("Shard ") + i + "/3"), std::string::npos) << out.str();
  }
  EXPECT_EQ(Run({"merge", "@b1.json", "@b3.json"}), 2);
  EXPECT_NE(err.str().find("shard 2/3 is missing; nothing written"), std::string::npos) << err.str();
  // Picks out the bench command that the merge printed for the missing shard and runs it exactly
  // as printed.
  const auto command = testing::PrintedCommand(err.str(), "wartool bench ");
  ASSERT_FALSE(command.empty()) << err.str();
  ASSERT_EQ(Run(command), 0) << err.str();

  // The parts are given out of order and with --verify, yet the text must match the one-run output
  // byte for byte.
  ASSERT_EQ(Run({"merge", "@b3.json", "@b1.json", "@b2.json", "--verify"}), 0) << err.str();
  EXPECT_EQ(out.str(), whole);
  ASSERT_EQ(Run({"merge", "@b1.json", "@b2.json", "@b3.json", "--json", "@merged.json", "--csv", "@merged.csv"}), 0)
      << err.str();
  EXPECT_EQ(dir.Read("merged.json"), dir.Read("whole.json"));
  EXPECT_EQ(dir.Read("merged.csv"), dir.Read("whole.csv"));
}

// Bad input: one line naming the file and the problem, status 2, and none of
// the files the command would write.
TEST_F(RankTest, BadInputIsRefusedAndNothingIsWritten) {
  fs::create_directory(dir.path() / "lonely");
  WriteArmy("lonely/one.war", testing::DuelSouth());
  fs::create_directory(dir.path() / "empty");
  // The length argument keeps the embedded null byte, so the file is exactly six bytes, as the
  // expected message "6 bytes" says.
  dir.Write("short.war", std::string("\xFD\0army", 6));
  dir.Write("layout.war", "author: Ann\n");
  dir.Write("garbage.json", "{\"format\": \"wartool rank part\", \"version\": 1, \"shard\": ");
  dir.Write("other.json", "[1, 2, 3]\n");
  ASSERT_EQ(Run({"rank", "@armies", "--sample", "16", "--shard", "1/2", "--part", "@p1.json"}), 0) << err.str();
  ASSERT_EQ(Run({"rank", "@armies", "--sample", "16", "--shard", "2/2", "--part", "@p2.json"}), 0) << err.str();
  ASSERT_EQ(Run({"rank", "@armies", "--sample", "32", "--shard", "2/2", "--part", "@q2.json"}), 0) << err.str();
  // A byte changed in transit; battles that do not add up and an army hash
  // that is no hash, each sealed with a checksum that fits (a faulty machine).
  std::string tampered = dir.Read("p2.json");
  // "\"states\": 16" is twelve characters long, so a single digit changes while the checksum stays
  // as it was, which should fail the checksum test.
  tampered.replace(tampered.find("\"states\": 16"), 12, "\"states\": 17");
  dir.Write("tampered.json", tampered);
  // Applies a change and then recomputes the checksum, so the part passes the checksum test and
  // only the deeper checks can refuse it.
  const auto resealed = [&](const std::string& from, const std::string& to, const auto& change) {
    OrderedJson j = OrderedJson::parse(dir.Read(from));
    change(j);
    j["checksum"] = PartChecksum(j);
    dir.Write(to, j.dump(1));
  };
  resealed("p2.json", "unsummed.json", [](OrderedJson& j) { j["pairings"][0]["states"] = 17; });
  resealed("p2.json", "badhash.json", [](OrderedJson& j) { j["armies"][0]["cells"] = "x0"; });
  resealed("p2.json", "oldrules.json", [](OrderedJson& j) { j["rules"] = kRulesVersion + 1; });
  // Putting a different hash in an army's cells makes the part look like a piece of another
  // ranking.
  resealed("p2.json", "otherjob.json", [](OrderedJson& j) { j["armies"][2]["cells"] = Hex(12345); });
  resealed("p2.json", "wrongpairs.json", [](OrderedJson& j) { j["pairings"].erase(0); });
  // Cutting the work into three shards instead of two gives a shard 2/3 whose pairings overlap
  // those of shard 1/2.
  ASSERT_EQ(Run({"rank", "@armies", "--sample", "16", "--shard", "2/3", "--part", "@t2.json"}), 0) << err.str();
  for (const char* shard : {"1/2", "2/2"}) {
    const std::string part = std::string("@b") + shard[0] + ".json";
    ASSERT_EQ(Run({"bench", "@duel_s.war", "@armies", "--sample", "16", "--shard", shard, "--part", part}), 0)
        << err.str();
  }
  // A sample of 32 instead of 16 makes a benchmark part that does not belong with b1.json.
  ASSERT_EQ(Run({"bench", "@duel_s.war", "@armies", "--sample", "32", "--shard", "2/2", "--part", "@bq2.json"}), 0);
  resealed("b2.json", "bshort.json", [](OrderedJson& j) { j["pairings"].erase(0); });

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"odds", "@missing.war", "@duel_n.war"}, "missing.war: not found (looked at "},
      {{"odds", "@duel_s.war", "@armies"}, "armies: is a folder"},
      {{"odds", "@short.war", "@duel_n.war"}, "short.war: not an army file (6 bytes"},
      {{"odds", "@layout.war", "@duel_n.war"}, "layout.war: a text file, not an army file; \"wartool make"},
      {{"odds", "@duel_s.war", "@duel_n.war", "--sample", "0"}, "--sample"},
      {{"odds", "@duel_s.war", "@duel_n.war", "--sample", "65537"}, "--sample"},
      {{"odds", "@duel_s.war", "@duel_n.war", "--sample", "many"}, "--sample"},
      {{"odds", "@duel_s.war", "@duel_n.war", "--sample", "1.5"}, "--sample"},
      {{"odds", "@duel_s.war", "@duel_n.war", "-j", "0"}, "--jobs"},
      {{"odds", "@duel_s.war/x.war", "@duel_n.war"}, "duel_s.war/x.war: not found (looked at "},
      {{"odds", "@duel_s.war"}, "north"},
      {{"rank", "@lonely"}, "at least two armies, found 1"},
      {{"rank", "@empty"}, "empty: no army files"},
      {{"rank", "@duel_s.war", "@duel_s.war"}, "duel_s.war: army given twice"},
      {{"rank", "@duel_s.war", "@missing.war", "@duel_n.war"}, "missing.war: not found (looked at "},
      {{"rank", "@armies", "--sample", "0"}, "--sample"},
      {{"rank", "@armies", "--shard", "0/4", "--part", "@x.json"}, "--shard: expected I/N"},
      {{"rank", "@armies", "--shard", "5/4", "--part", "@x.json"}, "--shard: expected I/N"},
      {{"rank", "@armies", "--shard", "two", "--part", "@x.json"}, "--shard: expected I/N"},
      {{"rank", "@armies", "--shard", "1/2"}, "--shard needs --part"},
      {{"rank", "@armies", "--shard", "1/2", "--part", "@x.json", "--png", "@x.png"}, "come from wartool merge"},
      {{"rank", "@armies", "--csv", "@nowhere/x.csv"}, "folder that does not exist"},
      {{"merge", "@p1.json", "@garbage.json"}, "garbage.json: not a partial ranking"},
      {{"merge", "@other.json"}, "other.json: not a partial ranking"},
      {{"merge", "@p1.json", "@tampered.json"}, "tampered.json: damaged (its checksum does not match"},
      {{"merge", "@p1.json", "@unsummed.json"}, "unsummed.json: does not add up (duel_s.war against rush_n.war"},
      {{"merge", "@p1.json", "@badhash.json"}, "badhash.json: not a partial ranking"},
      {{"merge", "@p1.json", "@oldrules.json"}, "oldrules.json: played by battle rules version"},
      {{"merge", "@p1.json", "@otherjob.json"}, "otherjob.json: part of another ranking"},
      {{"merge", "@p1.json", "@wrongpairs.json"}, "wrongpairs.json: does not cover the pairings of shard 2/2"},
      {{"merge", "@p1.json", "@q2.json"}, "q2.json: part of another ranking"},
      {{"merge", "@p1.json", "@p1.json"}, "p1.json: shard 1/2 given twice"},
      {{"merge", "@p1.json", "@t2.json"}, "t2.json: shard 2/3 overlaps the shards of"},
      {{"merge", "@missing.json"}, "missing.json: cannot read"},
      {{"merge", "@p1.json", "@b2.json"}, "b2.json: part of a benchmark, not of the ranking of"},
      {{"merge", "@b1.json", "@p2.json"}, "p2.json: part of a ranking, not of the benchmark of"},
      {{"merge", "@b1.json", "@bq2.json"}, "bq2.json: part of another benchmark"},
      {{"merge", "@b1.json", "@bshort.json"}, "bshort.json: does not cover the pairings of shard 2/2"},
      {{"merge", "@b1.json", "@b2.json", "--csv", "@out.csv", "--png", "@x.png"}, "--matrix and --png show rankings"},
      {{"bench", "@duel_s.war", "@armies", "--shard", "1/2"}, "--shard needs --part"},
      {{"bench", "@duel_s.war", "@armies", "--part", "@x.json"}, "--part needs --shard"},
      {{"bench", "@duel_s.war", "@armies", "--shard", "3/2", "--part", "@x.json"}, "--shard: expected I/N"},
      {{"bench", "@duel_s.war", "@armies", "--shard", "1/2", "--part", "@x.json", "--json", "@out.json"},
       "a shard writes only its --part file"},
      {{"bench", "@duel_s.war", "@nowhere"}, "nowhere: no such suite (looked at "},
      {{"bench", "@duel_s.war", "@duel_n.war"}, "duel_n.war: is a file, but a suite is a folder of army files"},
      {{"evolve", "@duel_s.war", "@duel_n.war", "--out", "@x.war"}, "duel_n.war: is a file, but a suite is a folder"},
      {{"evolve", "@duel_s.war", "@armies", "--out", "@x.war", "--minutes", "0"},
       "\"0\" is no time to search; give the minutes as a number above 0"},
      {{"evolve", "@duel_s.war", "@armies", "--out", "@x.war", "--minutes", "soon"}, "\"soon\" is no time to search"},
      {{"odd", "@duel_s.war", "@duel_n.war"},
       "\"odd\" is not a command; the commands are make show reset odds rank"},
      {{"show", "@layout.war"}, "layout.war: a text file, not an army file"},
      {{"reset", "@layout.war"}, "layout.war: a text file, not an army file"},
      {{"make", "@duel_s.war", "@x.war"}, "duel_s.war: an army file, not a layout text; \"wartool show "},
      {{"show", "@missing.war"}, "missing.war: not found (looked at "},
      {{"bench", "@missing.war", "@armies"}, "missing.war: not found (looked at "},
      {{"bench", "@duel_s.war", "@armies", "--sample", "65537"}, "--sample"},
      {{"bench", "@lonely/one.war", "@lonely"}, "lonely: the suite holds no opponents"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Cases that already choose their outputs, either by --shard or by --csv, are left as they
    // are; other rank and merge cases get all three outputs, so there are files that must stay
    // unwritten.
    const bool has_outputs = std::find(args.begin(), args.end(), "--shard") != args.end() ||
                             std::find(args.begin(), args.end(), "--csv") != args.end();
    if ((args[0] == "rank" || args[0] == "merge") && !has_outputs) {
      for (const std::string kind : {"csv", "json", "png"}) {
        args.push_back("--" + kind);
        args.push_back("@out." + kind);
      }
    }
    std::string words;
    // The failure label is built from the words of the case before outputs are added, so it shows
    // the case as written in the table.
    for (const std::string& a : c.args) words += a + " ";
    // Every case checks the same list of possible outputs, whether or not that command would have
    // written them.
    ExpectRefused(args, c.message, words, {"out.csv", "out.json", "out.png", "x.json", "x.png", "x.war"});
  }
}

TEST(ProgressLineTest, BarFiguresAndTimeLeft) {
  // With a bar 30 wide, 25% fills 7 places. 750 battles left at 30 s per 250 gives 90 s, shown as
  // 1:30; 3999 left at 1 s each gives 1:06:39.
  EXPECT_EQ(ProgressLine::Text("", 0, 1000, 0, 80), "[..............................]    0%  0 of 1000 battles");
  EXPECT_EQ(ProgressLine::Text("", 250, 1000, 30, 80),
            "[#######.......................]   25%  250 of 1000 battles  1:30 left");
  EXPECT_EQ(ProgressLine::Text("", 1, 4000, 1, 80), "[..............................]    0%  1 of 4000 battles  1:06:39 left");
  // At 100% the time left is left out.
  EXPECT_EQ(ProgressLine::Text("", 1000, 1000, 30, 80), "[##############################]  100%  1000 of 1000 battles");
  std::ostringstream quiet;
  // A ProgressLine built with false writes nothing for either Update or Clear.
  ProgressLine hidden(quiet, false);
  hidden.Update(5, 10);
  hidden.Clear();
  EXPECT_EQ(quiet.str(), "");
}

// On a narrow terminal the line never wraps: the bar shrinks and goes, the
// counts go, the task is cut; the share and the time left stay.
TEST(ProgressLineTest, FitsTheTerminal) {
  const std::string task = "hunters.war (south) against kamikaze.war, both ways";
  struct Case {
    int columns;
    std::vector<std::string> shown, gone;
  };
  // Moving from wide to narrow, the bar goes first, then the battle counts, then the task is cut
  // short and finally dropped, and at 8 columns only the share remains.
  const Case cases[] = {
      {160, {task, "[#######.......................]", " 25%", "250 of 1000 battles", "1:30 left"}, {}},
      {100, {task, " 25%", "250 of 1000 battles", "1:30 left"}, {"["}},
      {80, {task, " 25%", "1:30 left"}, {"[", "battles"}},
      {50, {"hunters.war (south) against", " 25%", "1:30 left"}, {"[", "battles"}},
      {20, {" 25%", "1:30 left"}, {"[", "battles", "hunters"}},
      {8, {" 25%"}, {"left"}},
  };
  for (const Case& c : cases) {
    const std::string line = ProgressLine::Text(task, 250, 1000, 30, c.columns);
    // The line must be strictly shorter than the width, so it never fills the last column.
    EXPECT_LT(line.size(), static_cast<size_t>(c.columns)) << c.columns << ": " << line;
    for (const std::string& part : c.shown) EXPECT_NE(line.find(part), std::string::npos) << c.columns << ": " << line;
    for (const std::string& part : c.gone) EXPECT_EQ(line.find(part), std::string::npos) << c.columns << ": " << line;
  }
  // The cut result is 11 characters for a width of 12, keeping one column free, just like the
  // progress lines above.
  EXPECT_EQ(FitToColumns("generation 12  tried 480", 12), "generation ");
}

}  // namespace
}  // namespace talvanor::wartool
