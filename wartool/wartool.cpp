/*
 * Turns a command line into one wartool command and its exit status. RunWartool wraps RunCommand
 * and then checks that standard output took the results. RunCommand prints the usage text for an
 * empty line or a help word, and names an unknown first word itself. Otherwise it declares every
 * subcommand and its options with CLI11 into option structs and parses. It then hands the one
 * parsed subcommand to its Run function, or handles make, show and reset itself. Each ToolError
 * thrown below is caught once, in RunCommand, and turned into one line on err and the error's own
 * status.
 */
#include "wartool/wartool.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "wartool/armies/army_inputs.h"
#include "wartool/armies/army_layout.h"
#include "wartool/commands/commands.h"
#include "wartool/armies/named_files.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {

// Printed to out (status 0) for a help word and to err (status 2) when no arguments are given;
// each subcommand's own --help comes from CLI11 instead.
const char kUsage[] =
    "usage: wartool make LAYOUT.txt OUT.war   build an army file (record as in the layout)\n"
    "       wartool show FILE.war             print the army as a layout text\n"
    "       wartool reset FILE.war            set the record to 0 wins, 0 losses\n"
    "       wartool odds SOUTH.war NORTH.war  the exact odds of a pairing (all 65536 battles)\n"
    "       wartool rank ARMY.war... | FOLDER  standings, score matrix and picture of many armies\n"
    "       wartool merge PART... [--verify [K]]\n"
    "                                         combine the shards of a rank, bench or hill challenge\n"
    "       wartool bench ARMY.war SUITE      score an army 0-100 against a folder of opponents\n"
    "       wartool evolve START.war SUITE|--hill DIR --out BEST.war\n"
    "                                         search for a better army against a suite\n"
    "       wartool replay SOUTH.war NORTH.war --seed S [--out F.replay] [--html F.html] [--gif F.gif]\n"
    "                                         a battle as a replay file, a page that plays it, a GIF\n"
    "       wartool watch FILE.replay         play a replay in the battle program's window\n"
    "       wartool hill new DIR --size N     a hill: a shared ladder of the best N armies\n"
    "       wartool hill challenge DIR ARMY.war... | --inbox\n"
    "                                         each army fights every member exactly and is placed\n"
    "       wartool hill show DIR [--json]    the hill's standings\n"
    "       wartool hill site DIR             rebuild the hill's pages\n"
    "\n"
    "\"wartool COMMAND --help\" explains a command and its options.\n"
    "\n"
    "A layout text holds an \"author: NAME\" line, optional \"wins: N\" and\n"
    "\"losses: N\" lines and 20 rows of 40 cell characters, home row first:\n"
    "  .  empty      1-9  kinds 1-9 (9 = COMMANDER, the key piece)      a-i  kinds 10-18\n"
    "  ?  a code given on a \"cell ROW COLUMN CODE\" line\n"
    "Lines starting with # are comments; \"wartool show\" prints the full legend.\n";

namespace {

// A number of minutes above 0; CLI11's own check would print its limit (a
// number of 300 digits).
CLI::Validator MinutesCheck() {
  // CLI11 takes an empty string from the check as a pass and any other string as the error message
  // shown to the user.
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        char* end = nullptr;
        const double minutes = std::strtod(text.c_str(), &end);
        // The text must be used up whole and give a finite value above 0: "0.5" and "10" pass,
        // while "10x" (text left over), "" (nothing read), "inf" (not finite) and "0" fail.
        if (end != text.c_str() && *end == '\0' && std::isfinite(minutes) && minutes > 0) return "";
        return "\"" + text + "\" is no time to search; give the minutes as a number above 0, such as 0.5 or 10";
      },
      "MINUTES");
}

// Seeds a player can note and type again; a larger number is a slip.
constexpr uint64_t kMaxSeed = 0xFFFFFFFF;

// The whole serialized army goes to the file in one write, so a file is never left holding a
// half-built army by this step.
void WriteArmyFile(const std::string& path, const ArmyFile& army) {
  const auto bytes = army.ToBytes();
  WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

// Builds the army of a layout text; an army that cannot fight (not exactly
// one key piece) is refused unless `force` is given.
int Make(const std::string& layout_path, const std::string& war_path, bool force, std::ostream& out) {
  // The layout is first looked up through FindInput, and that found path is the one read and
  // passed to the output check as the command's input.
  const std::string found = FindInput(layout_path);
  // The output path is checked before anything is parsed or written, so a refused path ends the
  // command with nothing written.
  CheckOutputFiles({{war_path, "the army file"}}, {found});
  const std::string text = ReadTextFile(found, "a layout text");
  // A .war file given where a layout text is expected fails the text test and gets a message that
  // points to "wartool show" rather than a parse error on its bytes.
  if (!IsText(std::vector<uint8_t>(text.begin(), text.end()))) {
    throw InputError(layout_path + ": an army file, not a layout text; \"wartool show " + layout_path +
                     "\" prints an army file as a layout text");
  }
  ArmyFile army;
  // ParseLayout's LayoutError names only the line; it is rethrown as an InputError with the
  // layout's path in front, so the message names the file too.
  try {
    army = ParseLayout(text);
  } catch (const LayoutError& e) {
    throw InputError(layout_path + ": " + e.what());
  }
  // An empty problem string means the army has exactly one key piece; with --force a nonempty
  // problem is ignored and the file is still written.
  if (const std::string problem = KeyPieceProblem(army, "an army that fights"); !problem.empty() && !force) {
    throw InputError(layout_path + ": " + problem + " (--force makes the file all the same)");
  }
  WriteArmyFile(war_path, army);
  out << "Wrote " << war_path << " (" << TrimmedAuthor(army) << ", " << army.wins << " wins, " << army.losses
      << " losses)\n";
  return 0;
}

// Returns 2 for usage or parse errors. For a parsed command it returns that command's own status,
// or the status carried by a ToolError it throws.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progress) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    out << kUsage;
    return 0;
  }

  Console console{out, err, progress};
  CLI::App app("The army file tool of Talvanor.", "wartool");
  // Exactly one subcommand must be given; without one CLI11 throws a ParseError, which is reported
  // below with status 2.
  app.require_subcommand(1);
  // war_path is bound by make, show and reset alike; only one subcommand is parsed per run, so the
  // single variable always holds that command's army path.
  std::string layout_path, war_path;
  auto* make = app.add_subcommand("make", "Build an army file from a layout text.");
  make->add_option("layout", layout_path, "the layout text")->required();
  make->add_option("out", war_path, "the army file to write")->required();
  bool force = false;
  make->add_flag("--force", force, "write an army without exactly one key piece all the same");
  auto* show = app.add_subcommand("show", "Print an army file as a layout text.");
  show->add_option("army", war_path, "the army file")->required();
  auto* reset = app.add_subcommand("reset", "Set an army's record to 0 wins, 0 losses.");
  reset->add_option("army", war_path, "the army file")->required();

  // odds, rank and bench share --sample and --jobs; a --sample of N is checked against the range 1
  // to kStartStates.
  const auto add_play_options = [](CLI::App* command, PlayOptions& play) {
    command->add_option("--sample", play.sample, "play N start states spread evenly (an estimate) instead of all")
        ->check(CLI::Range(1, kStartStates));
    command->add_option("-j,--jobs", play.threads, "threads to use (default: every core)")->check(CLI::Range(1, 4096));
  };
  OddsOptions odds_options;
  auto* odds = app.add_subcommand("odds", "The exact odds of one pairing: all 65536 battles two armies can fight.");
  odds->add_option("south", odds_options.south, "the south army")->required();
  odds->add_option("north", odds_options.north, "the north army")->required();
  odds->add_flag("--both", odds_options.both, "also with the sides swapped, and both combined");
  odds->add_option("--json", odds_options.json, "write every figure as JSON to FILE (- for standard output)");
  odds->add_option("--replays", odds_options.replays, "write a replay file and page of each ending into this folder");
  add_play_options(odds, odds_options.play);

  // rank and merge write the same outputs, so merge of all shards can give what one unsharded rank
  // run gives.
  const auto add_outputs = [](CLI::App* command, RankOutputs& outputs) {
    command->add_option("--csv", outputs.csv, "write the score matrix as CSV, one line per pairing (- for standard output)");
    command->add_option("--matrix", outputs.matrix,
                        "write the score matrix as a CSV grid, as the picture shows it (- for standard output)");
    command->add_option("--json", outputs.json, "write the standings and the matrix as JSON (- for standard output)");
    command->add_option("--png", outputs.png, "draw the score matrix as a heat map");
  };
  RankOptions rank_options;
  auto* rank = app.add_subcommand("rank", "Rank armies by every ordered pairing of them.");
  rank->add_option("armies", rank_options.inputs, "army files, or a folder of them")->required();
  add_outputs(rank, rank_options.outputs);
  rank->add_option("--shard", rank_options.shard, "play only part I of N of the pairings (I/N)");
  rank->add_option("--part", rank_options.part, "the partial result file of a shard");
  add_play_options(rank, rank_options.play);

  MergeOptions merge_options;
  auto* merge = app.add_subcommand(
      "merge", "Combine the parts of rank, bench or hill challenge --shard into what one run gives.");
  merge->add_option("parts", merge_options.parts, "every partial result file")->required();
  add_outputs(merge, merge_options.outputs);
  // --verify takes zero or one value, and any value given must lie in 1 to 1,000,000.
  merge->add_option("--verify", merge_options.verify,
                    "play K pairings of every part again, chosen here at random, and refuse a part that differs")
      ->expected(0, 1)
      ->default_str(std::to_string(kDefaultSpotChecks))
      ->check(CLI::Range(1, 1'000'000));

  BenchOptions bench_options;
  auto* bench = app.add_subcommand("bench", "Score an army 0-100 against a benchmark suite.");
  bench->add_option("army", bench_options.army, "the army to score")->required();
  bench->add_option("suite", bench_options.suite, "a folder of opponent armies")->required();
  bench->add_option("--json", bench_options.json, "write every figure as JSON to FILE (- for standard output)");
  bench->add_option("--csv", bench_options.csv, "write one line per opponent as CSV (- for standard output)");
  bench->add_option("--shard", bench_options.shard, "play only part I of N of the pairings (I/N)");
  bench->add_option("--part", bench_options.part, "the partial result file of a shard");
  add_play_options(bench, bench_options.play);

  EvolveOptions evolve_options;
  auto* evolve = app.add_subcommand("evolve", "Search for a better army against a benchmark suite.");
  evolve->add_option("start", evolve_options.start, "the army to start from")->required();
  auto* evolve_suite = evolve->add_option("suite", evolve_options.suite, "a folder of opponent armies");
  // A hill and a suite folder cannot both be given; CLI11 refuses the pair at parse time.
  evolve->add_option("--hill", evolve_options.hill, "evolve against the members of this hill instead of a suite")
      ->excludes(evolve_suite);
  evolve->add_option("--out", evolve_options.out, "the best army found, written whole at every improvement")
      ->required();
  auto* minutes = evolve->add_option("--minutes", evolve_options.minutes, "search this long (default 5)")
                      ->check(MinutesCheck());
  // --generations and --minutes exclude each other.
  evolve->add_option("--generations", evolve_options.generations, "search this many generations instead")
      ->check(CLI::Range(1, 1'000'000'000))
      ->excludes(minutes);
  // Seeds run from 0 to kMaxSeed, so any seed a user types back fits in 32 bits.
  evolve->add_option("--seed", evolve_options.seed, "the seed of the random changes, 0-4294967295 (default 1)")
      ->check(CLI::Range(uint64_t{0}, kMaxSeed));
  evolve->add_option("-j,--jobs", evolve_options.threads, "threads to use (default: every core)")
      ->check(CLI::Range(1, 4096));
  evolve->add_option("--log", evolve_options.log, "write what was tried, kept or dropped and why, a line each");
  evolve->add_option("--png", evolve_options.png, "draw the climb of the best score as a chart");
  evolve->add_option("--kinds", evolve_options.kinds,
                     "place only pieces of these kinds, in the layout's letters (125acg: a gun line)");

  const std::string game_help = "the game folder whose pictures and battle program are used (default: wartool's own)";
  ReplayOptions replay_options;
  // The default game folder is set on the struct before parsing; CLI11 overwrites it only when
  // --game-folder is given.
  replay_options.outputs.game_dir = WartoolFolder();
  auto* replay = app.add_subcommand("replay", "Record a battle as a replay file, a page that plays it or a GIF.");
  replay->add_option("inputs", replay_options.inputs, "SOUTH.war NORTH.war, or a replay file")->required()->expected(1, 2);
  replay->add_option("--seed", replay_options.seed, "the battle's TALVANOR_SEED (odds prints one for each ending)");
  replay->add_option("--out", replay_options.outputs.replay, "write the replay file");
  replay->add_option("--html", replay_options.outputs.html, "write a page that plays the battle in a browser");
  replay->add_option("--gif", replay_options.outputs.gif, "write the battle as an animated GIF");
  replay->add_option("--click-ms", replay_options.outputs.click_ms, "how long the GIF shows each click (default 250)")
      ->check(CLI::Range(10, 60000));
  replay->add_option("--game-folder", replay_options.outputs.game_dir, game_help);

  WatchOptions watch_options;
  watch_options.game_dir = WartoolFolder();
  auto* watch = app.add_subcommand("watch", "Play a replay file in the battle program's window.");
  watch->add_option("replay", watch_options.replay, "the replay file")->required();
  watch->add_option("--speed", watch_options.speed, "the speed delay: 0 fastest, 500 short, 2500 long pauses (default)")
      ->check(CLI::Range(0, 100000));
  watch->add_option("--game-folder", watch_options.game_dir, game_help);
  // The odds default folder is assigned after the option is declared; this still holds, because
  // the option only writes the variable when a value is parsed.
  odds->add_option("--game-folder", odds_options.game_dir, game_help);
  odds_options.game_dir = WartoolFolder();
  auto* hill = app.add_subcommand("hill", "A hill: a shared, exact ladder of the best armies, in a folder.");
  // "hill" on its own is refused; one of new, challenge, show or site must follow.
  hill->require_subcommand(1);
  HillNewOptions hill_new_options;
  auto* hill_new = hill->add_subcommand("new", "Make a new, empty hill.");
  hill_new->add_option("dir", hill_new_options.dir, "the hill's folder")->required();
  hill_new->add_option("--size", hill_new_options.size, "the armies the hill holds")
      ->required()
      ->check(CLI::Range(2, 10000));
  hill_new->add_option("--sample", hill_new_options.sample,
                       "play N start states per pairing (estimates, for a quick trial hill) instead of all")
      ->check(CLI::Range(1, kStartStates));
  HillChallengeOptions challenge_options;
  auto* hill_challenge =
      hill->add_subcommand("challenge", "Make armies fight every member of the hill and place them.");
  hill_challenge->add_option("dir", challenge_options.dir, "the hill's folder")->required();
  // The challengers are optional here, since --inbox can supply them instead.
  hill_challenge->add_option("armies", challenge_options.armies, "the challengers' army files");
  hill_challenge->add_flag("--inbox", challenge_options.inbox, "take the armies dropped in DIR/inbox/, oldest first");
  hill_challenge->add_flag("--wait", challenge_options.wait, "wait while another challenge holds the hill");
  hill_challenge->add_option("--shard", challenge_options.shard,
                             "play only part I of N of one army's pairings (I/N); wartool merge completes it");
  hill_challenge->add_option("--part", challenge_options.part, "the partial result file of a shard");
  hill_challenge->add_option("-j,--jobs", challenge_options.threads, "threads to use (default: every core)")
      ->check(CLI::Range(1, 4096));
  HillShowOptions show_options;
  auto* hill_show = hill->add_subcommand("show", "Print the hill's standings.");
  hill_show->add_option("dir", show_options.dir, "the hill's folder")->required();
  hill_show->add_option("--json", show_options.json, "write hill.json to FILE (- for standard output)");
  HillShowOptions site_options;
  auto* hill_site = hill->add_subcommand("site", "Rebuild the hill's pages (DIR/site/) from hill.json.");
  hill_site->add_option("dir", site_options.dir, "the hill's folder")->required();

  // A first word that is no command is named, with the commands there are.
  const CLI::App& tool = app;
  // The check runs before parsing so that a misspelled command gets this list of every command in
  // place of CLI11's generic message.
  const auto commands = tool.get_subcommands([](const CLI::App*) { return true; });
  if (std::none_of(commands.begin(), commands.end(), [&](const CLI::App* c) { return c->get_name() == args[0]; })) {
    err << "wartool: \"" << args[0] << "\" is not a command; the commands are";
    for (const CLI::App* command : commands) err << " " << command->get_name();
    err << " (\"wartool help\" explains them)\n";
    return 2;
  }
  try {
    // CLI11's vector form of parse takes the arguments last first, hence the reversed copy of
    // args.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::Success& e) {
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    err << "wartool: " << e.what() << " (\"wartool help\" lists the commands)\n";
    return 2;
  }
  try {
    // After a successful parse exactly one subcommand is parsed, so the first true test picks the
    // command; hill's children are tested directly, since hill itself only dispatches.
    if (make->parsed()) return Make(layout_path, war_path, force, out);
    if (odds->parsed()) return RunOdds(odds_options, console);
    if (rank->parsed()) return RunRank(rank_options, console);
    if (merge->parsed()) return RunMerge(merge_options, console);
    if (bench->parsed()) return RunBench(bench_options, console);
    if (evolve->parsed()) return RunEvolve(evolve_options, console);
    if (replay->parsed()) return RunReplay(replay_options, console);
    if (watch->parsed()) return RunWatch(watch_options, console);
    if (hill_new->parsed()) return RunHillNew(hill_new_options, console);
    if (hill_challenge->parsed()) return RunHillChallenge(challenge_options, console);
    if (hill_show->parsed()) return RunHillShow(show_options, console);
    if (hill_site->parsed()) return RunHillSite(site_options, console);
    // Only show and reset reach this point; both need the army loaded, and the path LoadArmy
    // resolved is the one reset writes back to.
    const LoadedArmy loaded = LoadArmy(war_path, &err);
    const std::string& army_path = loaded.path;
    ArmyFile army = loaded.army;
    if (show->parsed()) {
      out << FormatLayout(army);
    } else {
      CheckOutputFiles({{war_path, "the army file"}}, {});
      // Reset keeps every cell and the author and zeroes only the record before rewriting the file
      // whole.
      army.wins = 0;
      army.losses = 0;
      WriteArmyFile(army_path, army);
    }
    return 0;
  } catch (const ToolError& e) {
    err << "wartool: " << e.what() << "\n";
    return e.status();
  }
}

}  // namespace

// The command's status stands unless standard output failed to take the results.
int RunWartool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progress) {
  // errno is cleared first, so a value found after the flush comes from writing the results rather
  // than from something earlier in the run.
  errno = 0;
  const int status = RunCommand(args, out, err, progress);
  // Results that never reached their reader (a full disk, a closed pipe) are a failure.
  out.flush();
  if (out) return status;
  // errno is copied at once, before the writes to err can change it.
  const int error = errno;
  err << "wartool: the results could not be written to the standard output"
      << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
  // A failing command keeps its own status, while a command that succeeded but whose output was
  // lost ends with 1.
  return status != 0 ? status : 1;
}

}  // namespace talvanor::wartool
