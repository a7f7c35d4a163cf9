/*
 * Writes, reads and merges the JSON part files of a sharded job. A job's pairings have one fixed
 * order, given by JobPairing for rank and bench or by the stored job for a hill, and ShardSpan
 * cuts that order into contiguous spans. PartJson writes a shard's results with a checksum over
 * its other fields. ParsePart checks format, version, checksum and header, then that the pairings
 * are exactly the shard's span in order and that each tally adds up. MergeParts needs parts of one
 * job and one shard count, each shard once, and concatenates their results in shard order; when
 * shards are missing it throws with the commands that compute them.
 */
#include "wartool/scoring/shard_parts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace talvanor::wartool {
namespace {

// 2: the rules' version, the inputs and a checksum.
constexpr int kPartVersion = 2;

// One row per PartKind. ParsePart matches format to tell a part's kind, and noun and command fill
// messages and the commands ShardCommand builds.
struct KindName {
  PartKind kind;
  const char* format;   // the part's "format"
  const char* noun;     // what the merge gives
  const char* command;  // what computes a shard
};
constexpr KindName kKinds[] = {
    {PartKind::kRank, "wartool rank part", "ranking", "rank"},
    {PartKind::kBench, "wartool bench part", "benchmark", "bench"},
    {PartKind::kHill, "wartool hill part", "hill challenge", "hill challenge"},
};

// Every PartKind has a row, so the fallback to the first row is reached only by a value outside
// the enum.
const KindName& NameOf(PartKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k;
  }
  return kKinds[0];
}

std::string ShardText(Shard shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }

// Folds each byte in order by xor then multiply, wrapping modulo 2^64, so a changed or reordered
// text gives another hash.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3u;
  return hash;
}

// The library's messages start with a bracketed code players need not see.
std::string PlainMessage(const std::exception& e) {
  std::string what = e.what();
  // Only a leading "[json." code up to its "] " is cut; any other message passes whole.
  if (const auto close = what.find("] "); what.starts_with("[json.") && close != std::string::npos) {
    what = what.substr(close + 2);
  }
  return what;
}

// A word the shell passes on unchanged, quoted when it needs to be.
std::string ShellWord(const std::string& word) {
  // Words made only of these characters need no quoting. Anything else, the empty word included,
  // is single-quoted, each quote inside becoming '\'' (close, escaped quote, reopen): "it's"
  // becomes 'it'\''s'.
  const bool plain = !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                              "0123456789_-+=.,/:@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `file` with the last number in its name that equals `from` made `to`
// ("parts/part3.json" -> "parts/part5.json"); "-5" added before the
// extension when its name holds no such number.
std::string RenumberedFile(const std::string& file, int from, int to) {
  const std::string number = std::to_string(from);
  const size_t name_at = file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1;
  // Scans windows of the number's length from the end of the name back, so the last match wins,
  // and a match must not touch a digit on either side. From 3, "part13.json" has no fitting window
  // and becomes "part13-5.json". Near name_at the window shrinks, so it never reaches into the
  // folder.
  for (size_t end = file.size(); end > name_at; --end) {
    const size_t begin = end - std::min(end - name_at, number.size());
    const bool digit_before = begin > name_at && std::isdigit(static_cast<unsigned char>(file[begin - 1]));
    const bool digit_after = end < file.size() && std::isdigit(static_cast<unsigned char>(file[end]));
    if (file.compare(begin, end - begin, number) == 0 && !digit_before && !digit_after) {
      return file.substr(0, begin) + std::to_string(to) + file.substr(end);
    }
  }
  // A dot in the folder part, before name_at, is no extension, so the suffix then goes at the very
  // end.
  const size_t dot = file.rfind('.');
  const size_t stem_end = dot == std::string::npos || dot < name_at ? file.size() : dot;
  return file.substr(0, stem_end) + "-" + std::to_string(to) + file.substr(stem_end);
}

}  // namespace

uint64_t ParseHex(const std::string& text) {
  const std::optional<uint64_t> value = HexValue(text);
  if (!value) throw std::invalid_argument("bad cells hash");
  return *value;
}

namespace {

// A count of the part: a whole number in the range of T, never 0.5 taken as 0
// or -1 as four thousand million.
template <typename T>
T Whole(const Json& j) {
  // is_number_integer refuses 0.5 and non-numbers. nlohmann keeps nonnegative integers read from
  // text as unsigned, so the unsigned branch needs only the upper bound and the signed branch,
  // holding negatives, only the lower: -1 for uint32_t is below 0 and throws.
  if (!j.is_number_integer()) throw std::invalid_argument("a count is not a whole number: " + j.dump());
  if (j.is_number_unsigned()) {
    const auto value = j.get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
      throw std::invalid_argument("a count is out of range: " + j.dump());
    }
    return static_cast<T>(value);
  }
  const auto value = j.get<int64_t>();
  if (value < static_cast<int64_t>(std::numeric_limits<T>::min())) {
    throw std::invalid_argument("a count is out of range: " + j.dump());
  }
  return static_cast<T>(value);
}

}  // namespace

PairingResult ParseTally(const Json& j, int states) {
  PairingResult r;
  r.states = Whole<uint32_t>(j.at("states"));
  r.weight = Whole<uint64_t>(j.at("weight"));
  r.clicks = Whole<uint64_t>(j.at("clicks"));
  r.longest = Whole<uint32_t>(j.at("longest"));
  const Json& endings = j.at("endings");
  if (!endings.is_array() || endings.size() != kEndings) throw std::invalid_argument("five endings expected");
  uint64_t counted = 0;
  uint64_t weighed = 0;
  for (int e = 0; e < kEndings; ++e) {
    const Json& t = endings[e];
    if (!t.is_array() || t.size() != 3) throw std::invalid_argument("an ending needs [states, weight, first]");
    EndingTally& tally = r.endings[e];
    tally.states = Whole<uint32_t>(t[0]);
    tally.weight = Whole<uint64_t>(t[1]);
    tally.first = Whole<int>(t[2]);
    // An ending that never happened must have first < 0, and one that did must have a first start
    // state in 0 .. kStartStates - 1. States 0 with first 7, or states 3 with first -1, are both
    // refused.
    if ((tally.states == 0) != (tally.first < 0) || tally.first >= kStartStates) {
      throw std::invalid_argument("an ending's first start state is out of place");
    }
    counted += tally.states;
    weighed += tally.weight;
  }
  // The endings must partition the pairing: their states and weights add up to its totals, and its
  // states equal the part's state set size.
  if (r.states != static_cast<uint32_t>(states) || counted != r.states || weighed != r.weight) {
    throw std::invalid_argument("a pairing's battles do not add up");
  }
  // longest is capped at 150, and the clicks cannot exceed longest times states; the product is
  // widened to 64 bits first so it cannot wrap.
  if (r.longest > 150 || r.clicks > uint64_t{r.longest} * r.states) {
    throw std::invalid_argument("a pairing's clicks do not add up");
  }
  return r;
}

Json TallyJson(const PairingResult& r) {
  Json endings = Json::array();
  for (const EndingTally& t : r.endings) endings.push_back({t.states, t.weight, t.first});
  return {{"states", r.states}, {"weight", r.weight}, {"clicks", r.clicks}, {"longest", r.longest}, {"endings", endings}};
}

Shard ParseShard(std::string_view text) {
  Shard shard;
  const auto slash = text.find('/');
  // A number must fill its whole side of the slash. from_chars stops at the first non-digit, so
  // "1/2/3", " 1/2", "+1/2" and an empty side all fail.
  const auto read = [](std::string_view digits, int& value) {
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return !digits.empty() && result.ec == std::errc() && result.ptr == digits.data() + digits.size();
  };
  if (slash == std::string_view::npos || !read(text.substr(0, slash), shard.index) ||
      !read(text.substr(slash + 1), shard.count) || shard.count < 1 || shard.index < 1 ||
      shard.index > shard.count) {
    throw InputError("--shard: expected I/N with 1 <= I <= N, not \"" + std::string(text) + "\"");
  }
  return shard;
}


int64_t JobSize(PartKind kind, int armies) {
  // Fewer than two armies give no pairings, so JobPairings never reaches JobPairing, which divides
  // by armies - 1; with 4 armies a bench has 6 pairings and a ranking 12.
  if (armies < 2) return 0;
  return kind == PartKind::kBench ? 2 * int64_t{armies - 1} : int64_t{armies} * (armies - 1);
}

Pairing JobPairing(PartKind kind, int armies, int64_t k) {
  if (kind == PartKind::kBench) {
    // Bench: even k puts the army south against member k/2 + 1, odd k puts it north; k = 3 gives
    // (2, 0).
    const int member = static_cast<int>(k / 2) + 1;
    return k % 2 == 0 ? Pairing{0, member} : Pairing{member, 0};
  }
  // Rank: k runs south-major with armies - 1 opponents per south, and the remainder skips south's
  // own index. With 4 armies, k = 5 gives south 1, other 2, and so the pairing (1, 3).
  const int south = static_cast<int>(k / (armies - 1));
  const int other = static_cast<int>(k % (armies - 1));
  return {south, other < south ? other : other + 1};
}

std::vector<Pairing> JobPairings(PartKind kind, int armies) {
  std::vector<Pairing> job;
  for (int64_t k = 0; k < JobSize(kind, armies); ++k) job.push_back(JobPairing(kind, armies, k));
  return job;
}

Span ShardSpan(int64_t pairings, Shard shard) {
  // Floor division makes the spans contiguous, covering 0 .. P exactly and differing in size by at
  // most one. P = 12, N = 5 gives shard 2 the span 2 .. 4 and shard 5 the span 9 .. 12.
  return {(shard.index - 1) * pairings / shard.count, shard.index * pairings / shard.count};
}

std::vector<Pairing> ShardPairings(const std::vector<Pairing>& all, Shard shard) {
  const Span span = ShardSpan(static_cast<int64_t>(all.size()), shard);
  return {all.begin() + span.first, all.begin() + span.last};
}

std::string KindNoun(PartKind kind) { return NameOf(kind).noun; }

std::string PartJson(const Part& part) {
  Json j;
  // ordered_json keeps insertion order in the text, and the checksum depends on that order, so the
  // fields must stay in this sequence.
  j["format"] = NameOf(part.kind).format;
  j["version"] = kPartVersion;
  j["rules"] = part.rules;
  j["inputs"] = part.inputs;
  j["shard"] = ShardText(part.shard);
  j["states"] = part.states;
  // left_out is written only for a bench and job only for a hill, as ParseHeader reads them for
  // each kind.
  if (part.kind == PartKind::kBench) j["left_out"] = part.left_out;
  Json armies = Json::array();
  for (size_t i = 0; i < part.armies.size(); ++i) {
    armies.push_back({{"name", part.armies[i].name}, {"author", part.armies[i].author}, {"cells", Hex(part.cells[i])}});
  }
  j["armies"] = armies;
  if (part.kind == PartKind::kHill) {
    Json job = Json::array();
    for (const Pairing& p : part.job) job.push_back({p.south, p.north});
    j["job"] = job;
  }
  Json pairings = Json::array();
  for (size_t i = 0; i < part.pairings.size(); ++i) {
    Json pairing = {{"south", part.pairings[i].south}, {"north", part.pairings[i].north}};
    pairing.update(TallyJson(part.results[i]));
    pairings.push_back(pairing);
  }
  j["pairings"] = pairings;
  // Computed before "checksum" is added. PartChecksum skips that key anyway, so the reader's
  // recomputation over the whole parsed object gives the same value, whatever the indentation of
  // the text.
  j["checksum"] = PartChecksum(j);
  return j.dump(1) + "\n";
}

std::string PartChecksum(const Json& part) {
  // The compact text of every field but "checksum", as dump() writes it,
  // without a copy of the part: a merge of thousands of parts takes it of each.
  std::string text = "{";
  // Members are joined as a compact object would be, with a comma only after the first since text
  // starts as "{". Each key is dumped as a JSON string so its quotes and escapes match dump().
  for (const auto& [key, value] : part.items()) {
    if (key == "checksum") continue;
    if (text.size() > 1) text += ',';
    text += Json(key).dump();
    text += ':';
    text += value.dump();
  }
  return Hex(Fnv1a(text + "}"));
}

namespace {

// A hill's job: ordered pairings of its armies, each at most once.
std::vector<Pairing> ParseJob(const Json& j, int armies) {
  std::vector<Pairing> job;
  // One flag per ordered (south, north), indexed south × armies + north, refuses a pairing given
  // twice; the range check before it keeps the index inside.
  std::vector<bool> seen(static_cast<size_t>(armies) * armies);
  for (const Json& p : j) {
    if (!p.is_array() || p.size() != 2) throw std::invalid_argument("a pairing of the job needs [south, north]");
    const Pairing pairing{Whole<int>(p[0]), Whole<int>(p[1])};
    const bool fits = pairing.south >= 0 && pairing.north >= 0 && pairing.south < armies && pairing.north < armies &&
                      pairing.south != pairing.north;
    if (!fits || seen[pairing.south * armies + pairing.north]) {
      throw std::invalid_argument("a pairing of the job is out of place: " + p.dump());
    }
    seen[pairing.south * armies + pairing.north] = true;
    job.push_back(pairing);
  }
  return job;
}

// The part's fields before its pairings: what the job is and which shard.
void ParseHeader(const Json& j, const std::string& file, Part& part) {
  part.rules = j.at("rules").get<int>();
  // A rules mismatch throws InputError, which ParsePart passes on unchanged, rather than the
  // corrupt-part wording the other field errors get.
  if (part.rules != kRulesVersion) {
    throw InputError(file + ": played by battle rules version " + std::to_string(part.rules) +
                     ", this wartool plays version " + std::to_string(kRulesVersion) + "; compute the shard again");
  }
  part.inputs = j.at("inputs").get<std::vector<std::string>>();
  try {
    // ParseShard's InputError becomes std::invalid_argument so that a bad shard also reads as a
    // corrupt part.
    part.shard = ParseShard(j.at("shard").get<std::string>());
  } catch (const InputError&) {
    throw std::invalid_argument("bad shard \"" + j.at("shard").get<std::string>() + "\"");
  }
  part.states = Whole<int>(j.at("states"));
  if (part.states < 1 || part.states > kStartStates) throw std::invalid_argument("bad number of start states");
  if (part.kind == PartKind::kBench) part.left_out = j.at("left_out").get<bool>();
  for (const Json& a : j.at("armies")) {
    part.armies.push_back({a.at("name").get<std::string>(), a.at("author").get<std::string>()});
    part.cells.push_back(ParseHex(a.at("cells").get<std::string>()));
  }
  const int n = static_cast<int>(part.armies.size());
  // The job is read last because its range check needs the army count.
  if (part.kind == PartKind::kHill) part.job = ParseJob(j.at("job"), n);
}

}  // namespace

Part ParsePart(const std::string& text, const std::string& file) {
  std::string corrupt = file + ": not a partial ranking, benchmark or hill challenge of wartool --shard";
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception&) {
    throw InputError(corrupt + " (not JSON, or cut short)");
  }
  Part part;
  try {
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds) {
      if (j.is_object() && j.value("format", "") == k.format) kind = &k;
    }
    if (!kind) throw InputError(corrupt);
    part.kind = kind->kind;
    // Once the format names a kind, later messages name that kind's command instead of all three.
    corrupt = file + ": not a partial " + kind->noun + " of wartool " + kind->command + " --shard";
    // The version is checked before the checksum, so a part of another version is reported as such
    // rather than as damaged.
    if (Whole<int>(j.at("version")) != kPartVersion) {
      throw InputError(file + ": written by another version of wartool (format " + j.at("version").dump() + ")");
    }
    // The checksum, a missing one included, is checked before any header field, so an edited field
    // is reported as damage.
    if (!j.contains("checksum") || j["checksum"] != PartChecksum(j)) {
      throw InputError(file + ": damaged (its checksum does not match its content)");
    }
    ParseHeader(j, file, part);
  } catch (const InputError&) {
    throw;
  } catch (const std::exception& e) {
    throw InputError(corrupt + " (" + PlainMessage(e) + ")");
  }
  const int n = static_cast<int>(part.armies.size());
  // Checked here, before JobPairing, which divides by n - 1.
  if (n < 2) throw InputError(corrupt + " (fewer than two armies)");
  const int64_t total = part.kind == PartKind::kHill ? static_cast<int64_t>(part.job.size()) : JobSize(part.kind, n);
  const Span span = ShardSpan(total, part.shard);
  const auto expected = [&](int64_t k) {
    return part.kind == PartKind::kHill ? part.job[k] : JobPairing(part.kind, n, k);
  };
  const Json& pairings = j.contains("pairings") ? j["pairings"] : Json();
  const std::string uncovered = file + ": does not cover the pairings of shard " + ShardText(part.shard);
  // The part must hold exactly its span's count of pairings, each with the expected south and
  // north in order. A missing "pairings" or missing field reads as null and never matches.
  if (!pairings.is_array() || static_cast<int64_t>(pairings.size()) != span.last - span.first) {
    throw InputError(uncovered);
  }
  for (size_t i = 0; i < pairings.size(); ++i) {
    const Pairing want = expected(span.first + static_cast<int64_t>(i));
    const Json& p = pairings[i];
    if (!p.is_object() || p.value("south", Json()) != want.south || p.value("north", Json()) != want.north) {
      throw InputError(uncovered);
    }
    try {
      // Tally errors name the two armies; want's indices are in range because they come from the
      // parsed job or JobPairing.
      part.results.push_back(ParseTally(p, part.states));
    } catch (const std::exception& e) {
      throw InputError(file + ": does not add up (" + part.armies[want.south].name + " against " +
                       part.armies[want.north].name + ": " + PlainMessage(e) + ")");
    }
    part.pairings.push_back(want);
  }
  return part;
}

namespace {

bool SameJob(const Part& a, const Part& b) {
  bool same = a.states == b.states && a.cells == b.cells && a.armies.size() == b.armies.size() &&
              a.left_out == b.left_out && a.job.size() == b.job.size();
  for (size_t i = 0; same && i < a.armies.size(); ++i) same = a.armies[i].name == b.armies[i].name;
  for (size_t i = 0; same && i < a.job.size(); ++i) {
    same = a.job[i].south == b.job[i].south && a.job[i].north == b.job[i].north;
  }
  return same;
}

}  // namespace

std::vector<PairingResult> MergeParts(const std::vector<Part>& parts, const std::vector<std::string>& files) {
  if (parts.empty()) throw InputError("merge: no part files given");
  const Part& first = parts[0];
  const std::string noun = NameOf(first.kind).noun;
  std::map<int, size_t> seen;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    if (part.kind != first.kind) {
      throw InputError(files[i] + ": part of a " + NameOf(part.kind).noun + ", not of the " + noun + " of " + files[0]);
    }
    if (!SameJob(part, first)) {
      throw InputError(files[i] + ": part of another " + noun + " (its armies or start states differ from " +
                       files[0] + ")");
    }
    if (part.shard.count != first.shard.count) {
      throw InputError(files[i] + ": shard " + ShardText(part.shard) + " overlaps the shards of " + files[0] + " (" +
                       ShardText(first.shard) + "); give the parts of one count");
    }
    // seen maps shard index to part, ordered by index; a second part for one index is refused,
    // naming both files.
    if (const auto [at, fresh] = seen.emplace(part.shard.index, i); !fresh) {
      throw InputError(files[i] + ": shard " + ShardText(part.shard) + " given twice (also " + files[at->second] + ")");
    }
  }
  std::vector<Shard> missing;
  for (int s = 1; s <= first.shard.count; ++s) {
    if (!seen.contains(s)) missing.push_back({s, first.shard.count});
  }
  if (!missing.empty()) {
    std::string names;
    std::string commands;
    for (size_t m = 0; m < missing.size(); ++m) {
      // Names are joined as "1/4", "1/4 and 3/4", "1/4, 2/4 and 3/4". Each command sits on its own
      // line indented two spaces, and the last newline is cut.
      names += (m == 0 ? "" : m + 1 == missing.size() ? " and " : ", ") + ShardText(missing[m]);
      commands += "  " + ShardCommand(first, missing[m], files[0]) + "\n";
    }
    throw MissingShards("merge: " + std::string(missing.size() == 1 ? "shard " : "shards ") + names +
                        (missing.size() == 1 ? " is" : " are") + " missing; nothing written. " + "Compute just " +
                        (missing.size() == 1 ? "that" : "those") + ", then merge again:\n" +
                        commands.substr(0, commands.size() - 1));
  }
  // Shard by shard, the parts hold the job's pairings in order.
  std::vector<PairingResult> results;
  // The map runs shards 1 .. count in order and their spans are consecutive, so concatenation
  // yields the job's pairings in order.
  for (const auto& [index, i] : seen) results.insert(results.end(), parts[i].results.begin(), parts[i].results.end());
  return results;
}

std::string ShardCommand(const Part& part, Shard shard, const std::string& file) {
  std::string command = std::string("wartool ") + NameOf(part.kind).command;
  for (const std::string& input : part.inputs) {
    command += ' ';
    command += ShellWord(input);
  }
  // --sample is added only for a rank or bench played over fewer than all start states.
  if (part.kind != PartKind::kHill && part.states != kStartStates) command += " --sample " + std::to_string(part.states);
  // The part file is `file` with its shard number swapped: shard 3's "parts/part3.json" gives
  // "parts/part5.json" for shard 5/8.
  return command + " --shard " + ShardText(shard) + " --part " +
         ShellWord(RenumberedFile(file, part.shard.index, shard.index));
}

}  // namespace talvanor::wartool
