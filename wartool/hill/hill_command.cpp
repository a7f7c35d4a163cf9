// wartool hill new, challenge and show.
#include <chrono>
#include <ctime>
#include <optional>
#include <system_error>
#include <thread>

#include "battle/rules/battle.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/commands/command_scorer.h"
#include "wartool/commands/commands.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/hill/hill_challenge.h"
#include "wartool/hill/hill_folder.h"
#include "wartool/hill/hill_shards.h"
#include "wartool/hill/hill_site.h"
#include "wartool/hill/hill_text.h"
#include "wartool/outputs/result_files.h"
#include "wartool/commands/interrupt_watch.h"
#include "wartool/outputs/progress_line.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

// Exit status when another challenge holds the hill's lock and the run does not wait; RunHillSite
// returns it too when the lock is taken.
constexpr int kBusyStatus = 3;
// Exit status after Ctrl+C stops a challenge. The pairings played until then stay in the pairing
// store.
constexpr int kStoppedStatus = 130;
// With --wait, the lock is tried again at this interval, and the interrupt watch is checked
// between tries.
constexpr auto kLockPoll = std::chrono::milliseconds(200);
// A file last written less than two seconds ago stays in the inbox for a later run.
constexpr auto kArrivalSettle = std::chrono::seconds(2);

// Gives the time stamp that a challenge's history records, in UTC, as year-month-day, then T, then
// hours:minutes:seconds and a Z. The 32-byte buffer is larger than its 20 characters.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The armies dropped into the inbox, oldest first (by the time they were
// last written, then by name). A file written in the last moments may still
// be arriving (a copy, a synced folder): it waits for the next run.
std::vector<fs::path> InboxArmies(const HillFolder& folder) {
  // The time comes first in each pair, so sorting the pairs orders the files by write time, and by
  // path when two times are equal.
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  // This is the cut-off time. A file written one second ago is newer than it and is skipped; one
  // written three seconds ago is taken.
  const auto settled = fs::file_time_type::clock::now() - kArrivalSettle;
  for (const auto& entry : fs::directory_iterator(folder.Inbox(), ec)) {
    const std::string name = entry.path().filename().string();
    const auto written = entry.last_write_time(ec);
    // Only regular files qualify, and names starting with a dot are skipped.
    if (entry.is_regular_file(ec) && !name.starts_with(".") && written < settled) found.emplace_back(written, entry.path());
  }
  std::sort(found.begin(), found.end());
  std::vector<fs::path> paths;
  for (const auto& [time, path] : found) paths.push_back(path);
  return paths;
}

class ChallengeRun {
 public:
  ChallengeRun(const HillChallengeOptions& options, Console& console, const InterruptWatch& interrupt)
      : options_(options), console_(console), interrupt_(interrupt), folder_(options.dir) {}

  // The order matters. The hill is checked, the lock is taken and the hill is read again under the
  // lock, files left by a killed run are put in line, then the inbox armies are handled, then the
  // armies named on the command line.
  int Run() {
    // Without a hill here this throws before any waiting for the lock.
    hill_ = folder_.Load();  // a missing hill is named before any waiting
    const auto lock = TakeLock();
    if (!lock) return kBusyStatus;
    // The hill is read again because a challenge that held the lock meanwhile may have changed
    // hill.json.
    hill_ = folder_.Load();
    folder_.Tidy(hill_);
    // The site is rebuilt when its stamp does not match the hill, for example when a run was
    // killed after saving hill.json but before the pages were written.
    if (SiteIsStale(folder_, hill_)) RebuildSite();
    int status = 0;
    if (options_.inbox) {
      // Inbox armies that are refused go to rejected/ and do not change the exit status.
      for (const fs::path& path : InboxArmies(folder_)) TakeFromInbox(path);
    }
    for (const std::string& path : options_.armies) {
      // A named army that is refused gives status 2, and the following armies are still
      // challenged. An army file that cannot be loaded throws out of Run.
      if (!Challenge(LoadArmy(path), nullptr)) status = 2;
    }
    return status;
  }

 private:
  // Returns nullptr only when the hill is busy and --wait was not given. Otherwise it polls until
  // the lock is free, and a Ctrl+C during the wait throws ScoringStopped.
  std::unique_ptr<FileLock> TakeLock() {
    auto lock = folder_.TryLock();
    if (lock) return lock;
    if (!options_.wait) {
      console_.err << "wartool: " << options_.dir
                   << ": another challenge is at work on this hill; this one leaves it alone (--wait waits for it)\n";
      return nullptr;
    }
    console_.err << "wartool: " << options_.dir << ": another challenge is at work on this hill; waiting for it to end\n";
    while (!(lock = folder_.TryLock())) {
      if (interrupt_.interrupted()) throw ScoringStopped{};
      std::this_thread::sleep_for(kLockPoll);
    }
    return lock;
  }

  void TakeFromInbox(const fs::path& path) {
    LoadedArmy army;
    try {
      // A file that cannot be read as an army is moved to rejected/ with its reason, instead of
      // ending the run.
      army = LoadArmy(path.string());
    } catch (const InputError& e) {
      Reject(path, e.what());
      return;
    }
    // A challenge recorded just before a kill: only the inbox file was left.
    const uint64_t cells = CellsHash(army.army);
    // All three must hold: the last challenge has these cells, it was placed, and the cells are
    // still known on the hill. Without this check the army would meet ChallengeProblem as one
    // already on the hill, and a refusal would be recorded.
    if (!hill_.history.empty() && hill_.history.back().cells == cells && hill_.history.back().place > 0 &&
        hill_.FindCells(cells) != nullptr) {
      RemoveFromInbox(path);
      return;
    }
    Challenge(army, &path);
  }

  // True when the army was placed (even if pushed off at once).
  bool Challenge(const LoadedArmy& loaded, const fs::path* inbox_file) {
    HillArmy challenger;
    // FreeName gives a name that is not taken on the hill, so the challenger's file cannot land on
    // a member's file.
    challenger.name = hill_.FreeName(loaded.name);
    challenger.author = TrimmedAuthor(loaded.army);
    challenger.cells = CellsHash(loaded.army);
    // A refusal is still a challenge in the history. It is saved, the site is rebuilt, and an
    // inbox file is moved to rejected/ with the reason.
    if (const std::string problem = ChallengeProblem(hill_, loaded.army); !problem.empty()) {
      hill_ = RefuseChallenger(hill_, challenger, problem, UtcNow());
      folder_.Save(hill_);
      console_.err << "wartool: " << loaded.path << ": refused: " << problem << "\n";
      if (inbox_file) Reject(*inbox_file, problem);
      RebuildSite();
      return false;
    }
    if (hill_.rules_version != kRulesVersion && hill_.members.size() >= 2) {
      console_.out << "The rules changed since this hill's standings were fought (version " << hill_.rules_version
                   << ", now " << kRulesVersion << "): the pairings of its " << hill_.members.size()
                   << " members are played again.\n";
    }
    std::vector<Contender> members;
    // ReadMember throws InputError when a member's file no longer matches the cells that hill.json
    // records.
    for (const HillArmy& a : hill_.members) members.push_back({a, folder_.ReadMember(a)});
    const Contender contender{challenger, loaded.army};
    const PairingStore store(folder_.Pairings(), kRulesVersion, hill_.states);
    // The members come first and the challenger last. The south and north indices of
    // MissingPairings point into this vector, and PlayMissing uses them for both the files and the
    // cells.
    std::vector<Contender> all = members;
    all.push_back(contender);
    PlayMissing(all, store);

    HillState after = PlaceChallenger(hill_, members, contender, store, UtcNow());
    // Every pairing among the current contenders has now been kept under kRulesVersion, so the
    // hill takes that version.
    after.rules_version = kRulesVersion;
    const HillChallenge& record = after.history.back();
    // The challenger ranked below the hill's size, so its file goes straight to retired/.
    const bool pushed_itself = std::find(record.pushed_off.begin(), record.pushed_off.end(), challenger.name) !=
                               record.pushed_off.end();
    // The challenger's file is written to .challenger before hill.json is saved. After Save, the
    // files are renamed into place and the inbox copy is removed. A kill before Save leaves the
    // old hill, and Tidy drops the waiting file. A kill after Save leaves Tidy to finish the moves
    // and TakeFromInbox to drop the inbox copy.
    folder_.KeepChallenger(challenger.name, loaded.army);
    folder_.Save(after);  // the challenge happened from here on
    folder_.PlaceChallenger(challenger.name, pushed_itself);
    for (const std::string& name : record.pushed_off) {
      if (name != challenger.name) folder_.MoveToRetired(name);
    }
    if (inbox_file) RemoveFromInbox(*inbox_file);
    // The next army in this run meets the hill as it stands after this challenge.
    hill_ = after;
    console_.out << ChallengeSummary(hill_, hill_.history.back());
    RebuildSite();
    return true;
  }

  // The pairings are played one at a time, and each result is kept as soon as it is played, so a
  // stop loses at most the pairing in progress.
  void PlayMissing(const std::vector<Contender>& all, const PairingStore& store) {
    const auto missing = MissingPairings(all, store);
    std::vector<ArmyFile> files;
    for (const Contender& c : all) files.push_back(c.file);
    // An exact hill plays every start state; otherwise it plays a sample of hill_.states of them.
    const StateSet states = hill_.exact() ? StateSet::Exact() : StateSet::Sample(hill_.states);
    ProgressLine line(console_.err, console_.progress);
    // The progress line counts battles across all the pairings. For example, 3 missing pairings at
    // 256 states make 768 battles, and pairing k = 1 starts counting at 256.
    const uint64_t total = missing.size() * static_cast<uint64_t>(states.size());
    for (size_t k = 0; k < missing.size(); ++k) {
      const Pairing& p = missing[k];
      const uint64_t before = k * static_cast<uint64_t>(states.size());
      PlayControl control;
      control.progress = [&](uint64_t done, uint64_t) {
        line.Show(PairingProgressText(k + 1, missing.size(), before + done, total, line.Elapsed()));
      };
      control.stopping = [this] { return interrupt_.interrupted(); };
      const PairingResult result = scorer().Play(files, std::span(&p, 1), states, control)[0];
      // Results are kept under the two armies' cells, south first, so a renamed army still finds
      // its results.
      store.Keep(all[p.south].army.cells, all[p.north].army.cells, result);
    }
    line.Clear();
  }

  void Reject(const fs::path& path, const std::string& reason) {
    const fs::path to = folder_.Rejected() / path.filename();
    // The reason is written next to the rejected file, under the same name with .txt added.
    WriteWholeFile(fs::path(to.string() + ".txt"), reason + "\n");
    std::error_code ec;
    fs::create_directories(folder_.Rejected(), ec);
    fs::rename(path, to, ec);
    if (ec) throw OutputError(path.string() + ": cannot move to " + to.string() + ": " + ec.message());
  }

  void RemoveFromInbox(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) throw OutputError(path.string() + ": cannot remove from the inbox: " + ec.message());
  }

  void RebuildSite() {
    // The store is opened at the hill's own rules version, not kRulesVersion, so the pages show
    // the results the standings were fought with.
    const PairingStore store(folder_.Pairings(), hill_.rules_version, hill_.states);
    WriteHillSite(folder_, hill_, store);
  }

  // Made when the first battle is due: its table of start states takes a
  // moment that a refusal or a busy hill should not wait for.
  const Scorer& scorer() {
    // The scorer is built on first use, with the thread count given by -j.
    if (!scorer_) scorer_.emplace(options_.threads);
    return *scorer_;
  }

  const HillChallengeOptions& options_;
  Console& console_;
  const InterruptWatch& interrupt_;
  HillFolder folder_;
  std::optional<Scorer> scorer_;
  HillState hill_;
};

}  // namespace

// With --sample N the hill plays the number of start states that StatesOf actually yields; without
// it, all kStartStates, which makes the hill exact. The site is written at once, so the pages
// exist before the first challenge.
int RunHillNew(const HillNewOptions& options, Console& console) {
  if (options.size < 2) throw InputError("--size: a hill holds at least two armies");
  const int states = options.sample > 0 ? StatesOf({options.sample, 0}).size() : kStartStates;
  const HillFolder folder = HillFolder::Create(options.dir, options.size, states);
  WriteHillSite(folder, folder.Load(), PairingStore(folder.Pairings(), kRulesVersion, states));
  console.out << "A hill of " << options.size << " armies made in " << options.dir << " ("
              << (states == kStartStates ? "exact" : "estimates from " + std::to_string(states) + " start states")
              << "); \"wartool hill challenge " << options.dir << " ARMY.war\" brings the first armies.\n";
  return 0;
}

int RunHillChallenge(const HillChallengeOptions& options, Console& console) {
  // Before any thread starts, so that every thread leaves Ctrl+C to the watch.
  InterruptWatch interrupt;
  if (options.armies.empty() && !options.inbox) throw InputError("hill challenge: give army files or --inbox");
  if (options.threads < 0) throw InputError("-j needs a positive number of threads");
  // Either --shard or --part sends the run to RunChallengeShard. --part without --shard is refused
  // here; --shard without --part is refused there.
  if (!options.shard.empty() || !options.part.empty()) {
    if (options.shard.empty()) throw InputError("--part needs --shard I/N");
    return RunChallengeShard(options, console);
  }
  // Only a stop is caught. Input and output errors go to the caller.
  try {
    ChallengeRun run(options, console, interrupt);
    return run.Run();
  } catch (const ScoringStopped&) {
    console.err << "wartool: stopped; the pairings played so far are kept in " << options.dir
                << ", and the same command continues the challenge\n";
    return kStoppedStatus;
  }
}

// Reads without taking the lock. The standings text is printed only when the JSON is not going to
// standard output, so the two outputs never mix.
int RunHillShow(const HillShowOptions& options, Console& console) {
  CheckResultFile(options.json, "--json");
  const HillFolder folder(options.dir);
  const HillState hill = folder.Load();
  WriteResult(options.json, HillJson(hill), console);
  if (options.json != kStandardOutput) console.out << StandingsText(hill);
  return 0;
}

int RunHillSite(const HillShowOptions& options, Console& console) {
  const HillFolder folder(options.dir);
  folder.Load();  // a missing hill is named before the lock is taken
  const auto lock = folder.TryLock();
  // A busy hill is not waited for: the challenge that holds the lock writes the pages itself.
  if (!lock) {
    console.err << "wartool: " << options.dir << ": a challenge is at work on this hill; it rebuilds the pages itself\n";
    return kBusyStatus;
  }
  const HillState hill = folder.Load();
  folder.Tidy(hill);
  WriteHillSite(folder, hill, PairingStore(folder.Pairings(), hill.rules_version, hill.states));
  console.out << "The pages of " << hill.members.size() << " armies written to " << folder.Site().string() << "\n";
  return 0;
}

}  // namespace talvanor::wartool
