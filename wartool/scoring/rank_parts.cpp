#include "wartool/scoring/rank_parts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

namespace talvanor::wartool {
namespace {

// ParsePart compares the "format" field against this text before anything else.
constexpr const char* kPartFormat = "wartool rank part";
// 2: the rules' version, the inputs and a checksum.
constexpr int kPartVersion = 2;

// Written as "I/N", e.g. "2/4", the form ParseShard reads.
std::string ShardText(Shard shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }

// Starts from the 64-bit FNV-1a offset basis and, per byte, xors before multiplying by the FNV
// prime, wrapping modulo 2^64.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3u;
  return hash;
}

// The library's messages start with a bracketed code players need not see.
std::string PlainMessage(const std::exception& e) {
  std::string what = e.what();
  // A message like "[json.exception...] type must be string" becomes "type must be string";
  // without the "[json." prefix or a "] " it is kept whole.
  if (const auto close = what.find("] "); what.starts_with("[json.") && close != std::string::npos) {
    what = what.substr(close + 2);
  }
  return what;
}

// A word the shell passes on unchanged, quoted when it needs to be.
std::string ShellWord(const std::string& word) {
  // Letters, digits and _-+=.,/:@% pass unquoted; anything else, and the empty word, goes inside
  // single quotes.
  const bool plain = !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                              "0123456789_-+=.,/:@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  // Each single quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `file` with the last number in its name that equals `from` made `to`
// ("parts/part3.json" -> "parts/part5.json"); "-5" added before the
// extension when its name holds no such number.
std::string RenumberedFile(const std::string& file, int from, int to) {
  const std::string number = std::to_string(from);
  // Only the name after the last slash is searched, so a matching number in a folder name is left
  // alone.
  const size_t name_at = file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1;
  // Tries end positions from the right, so the last occurrence wins; near the name's start the
  // window shrinks and the compare fails on length.
  for (size_t end = file.size(); end > name_at; --end) {
    const size_t begin = end - std::min(end - name_at, number.size());
    const bool digit_before = begin > name_at && std::isdigit(static_cast<unsigned char>(file[begin - 1]));
    const bool digit_after = end < file.size() && std::isdigit(static_cast<unsigned char>(file[end]));
    // The digit checks keep 3 from matching inside 13 or 30: "parts/p13.json" from 3 to 5 finds no
    // match and becomes "parts/p13-5.json".
    if (file.compare(begin, end - begin, number) == 0 && !digit_before && !digit_after) {
      return file.substr(0, begin) + std::to_string(to) + file.substr(end);
    }
  }
  const size_t dot = file.rfind('.');
  // A dot in a folder name is no extension: "a.b/part" becomes "a.b/part-5".
  const size_t stem_end = dot == std::string::npos || dot < name_at ? file.size() : dot;
  return file.substr(0, stem_end) + "-" + std::to_string(to) + file.substr(stem_end);
}

}  // namespace

std::string Hex(uint64_t value) {
  char text[24];
  // Zero-padded lowercase, so a 64-bit value is always 16 digits; the buffer leaves room for the
  // terminator.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

uint64_t ParseHex(const std::string& text) {
  uint64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Text that is not exactly 16 hex digits throws, since from_chars stops at the first non-digit
  // and the pointer check catches it.
  if (text.size() != 16 || result.ptr != text.data() + text.size()) throw std::invalid_argument("bad cells hash");
  return value;
}

namespace {

// A count of the part: a whole number in the range of T, never 0.5 taken as 0
// or -1 as four thousand million.
template <typename T>
T Whole(const Json& j) {
  // A JSON float is refused even when whole, such as 2.0.
  if (!j.is_number_integer()) throw std::invalid_argument("a count is not a whole number: " + j.dump());
  // Unsigned values are checked against T's maximum and signed ones against T's minimum, so -1
  // read as uint32_t throws instead of wrapping.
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
  // Each entry is one ending in order, as [states, weight, first].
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
    // An ending with no states must have a negative first, one with states a first from 0 below
    // kStartStates: [0, 0, -1] and [3, 12, 7] pass, [0, 0, 5] fails.
    if ((tally.states == 0) != (tally.first < 0) || tally.first >= kStartStates) {
      throw std::invalid_argument("an ending's first start state is out of place");
    }
    counted += tally.states;
    weighed += tally.weight;
  }
  // The tally must cover exactly the part's `states`, and the endings' states and weights must sum
  // to the totals.
  if (r.states != static_cast<uint32_t>(states) || counted != r.states || weighed != r.weight) {
    throw std::invalid_argument("a pairing's battles do not add up");
  }
  // Longest may not exceed 150, and total clicks may not exceed longest times states: longest 40
  // over 4 states allows at most 160.
  if (r.longest > 150 || r.clicks > uint64_t{r.longest} * r.states) {
    throw std::invalid_argument("a pairing's clicks do not add up");
  }
  return r;
}

// Keys go out in a fixed order that the ordered Json keeps in the text, which the part's checksum
// depends on.
Json TallyJson(const PairingResult& r) {
  Json endings = Json::array();
  for (const EndingTally& t : r.endings) endings.push_back({t.states, t.weight, t.first});
  return {{"states", r.states}, {"weight", r.weight}, {"clicks", r.clicks}, {"longest", r.longest}, {"endings", endings}};
}

// Each side must be digits alone that fit an int: "2/4" gives index 2 of 4, while "0/4", "5/4",
// "2/", "/4" and " 2/4" throw.
Shard ParseShard(std::string_view text) {
  Shard shard;
  const auto slash = text.find('/');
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

// Skips s == n, so n armies give n*(n-1) pairings: 3 armies give six, south 0 first.
std::vector<Pairing> AllPairings(int armies) {
  std::vector<Pairing> all;
  for (int s = 0; s < armies; ++s) {
    for (int n = 0; n < armies; ++n) {
      if (s != n) all.push_back({s, n});
    }
  }
  return all;
}

std::vector<Pairing> ShardPairings(const std::vector<Pairing>& all, Shard shard) {
  const auto p = static_cast<int64_t>(all.size());
  // Products are taken in 64 bits and floored, so neighbouring shards meet without gap or overlap:
  // P = 6, N = 4 gives [0,1), [1,3), [3,4), [4,6); when N exceeds P some shards are empty.
  const int64_t first = (shard.index - 1) * p / shard.count;
  const int64_t last = shard.index * p / shard.count;
  return {all.begin() + first, all.begin() + last};
}

// Armies and cells are written by shared index, as are pairings and results, so each pair of
// vectors must be the same length.
std::string PartJson(const RankPart& part) {
  Json j;
  j["format"] = kPartFormat;
  j["version"] = kPartVersion;
  j["rules"] = part.rules;
  j["inputs"] = part.inputs;
  j["shard"] = ShardText(part.shard);
  j["states"] = part.states;
  Json armies = Json::array();
  for (size_t i = 0; i < part.armies.size(); ++i) {
    armies.push_back({{"name", part.armies[i].name}, {"author", part.armies[i].author}, {"cells", Hex(part.cells[i])}});
  }
  j["armies"] = armies;
  Json pairings = Json::array();
  for (size_t i = 0; i < part.pairings.size(); ++i) {
    Json pairing = {{"south", part.pairings[i].south}, {"north", part.pairings[i].north}};
    pairing.update(TallyJson(part.results[i]));
    pairings.push_back(pairing);
  }
  j["pairings"] = pairings;
  // Computed while "checksum" is still absent; ParsePart recomputes it the same way after erasing
  // the field from a copy.
  j["checksum"] = PartChecksum(j);
  return j.dump(1) + "\n";
}

std::string PartChecksum(const Json& part) {
  // A copy, so the caller's object keeps its checksum; dump() without indent gives the compact
  // text, and because key order is kept, reordering a file's keys changes the result.
  Json content = part;
  content.erase("checksum");
  return Hex(Fnv1a(content.dump()));
}

RankPart ParsePart(const std::string& text, const std::string& file) {
  // Used for every failure that means the text is no part at all, with any detail in brackets.
  const std::string corrupt = file + ": not a partial ranking of wartool rank --shard";
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception&) {
    throw InputError(corrupt + " (not JSON, or cut short)");
  }
  RankPart part;
  try {
    // Format, version and checksum are checked before any other field is read, so damaged text is
    // reported as damaged before its fields are used.
    if (!j.is_object() || j.value("format", "") != kPartFormat) throw InputError(corrupt);
    if (Whole<int>(j.at("version")) != kPartVersion) {
      throw InputError(file + ": written by another version of wartool (format " +
                       j.at("version").dump() + ")");
    }
    // Compares the stored value with the recomputed hex text; a missing or non-string checksum
    // never matches.
    if (!j.contains("checksum") || j["checksum"] != PartChecksum(j)) {
      throw InputError(file + ": damaged (its checksum does not match its content)");
    }
    part.rules = j.at("rules").get<int>();
    if (part.rules != kRulesVersion) {
      throw InputError(file + ": played by battle rules version " + std::to_string(part.rules) +
                       ", this wartool plays version " + std::to_string(kRulesVersion) + "; compute the shard again");
    }
    part.inputs = j.at("inputs").get<std::vector<std::string>>();
    try {
      part.shard = ParseShard(j.at("shard").get<std::string>());
    } catch (const InputError&) {
      throw std::invalid_argument("bad shard \"" + j.at("shard").get<std::string>() + "\"");
    }
    part.states = Whole<int>(j.at("states"));
    if (part.states < 1 || part.states > kStartStates) throw std::invalid_argument("bad number of start states");
    for (const Json& a : j.at("armies")) {
      part.armies.push_back({a.at("name").get<std::string>(), a.at("author").get<std::string>()});
      part.cells.push_back(ParseHex(a.at("cells").get<std::string>()));
    }
  } catch (const InputError&) {
    throw;
  } catch (const std::exception& e) {
    throw InputError(corrupt + " (" + PlainMessage(e) + ")");
  }
  const int n = static_cast<int>(part.armies.size());
  if (n < 2) throw InputError(corrupt + " (fewer than two armies)");
  // The pairings a part must hold come from its army count and shard, not from the file, so a part
  // cannot claim another slice.
  const auto expected = ShardPairings(AllPairings(n), part.shard);
  const Json& pairings = j.contains("pairings") ? j["pairings"] : Json();
  const auto covers = [&](size_t i) {
    const Json& p = pairings[i];
    // value with a Json default gives null for a missing key, which never equals an army index.
    return p.is_object() && p.value("south", Json()) == expected[i].south && p.value("north", Json()) == expected[i].north;
  };
  // Checked before covers runs, so pairings[i] stays in range.
  if (!pairings.is_array() || pairings.size() != expected.size()) {
    throw InputError(file + ": does not cover the pairings of shard " + ShardText(part.shard));
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!covers(i)) throw InputError(file + ": does not cover the pairings of shard " + ShardText(part.shard));
    try {
      part.results.push_back(ParseTally(pairings[i], part.states));
    } catch (const std::exception& e) {
      // A tally that fails names its two armies by their places in the expected pairing.
      throw InputError(file + ": does not add up (" + part.armies[expected[i].south].name + " against " +
                       part.armies[expected[i].north].name + ": " + PlainMessage(e) + ")");
    }
    part.pairings.push_back(expected[i]);
  }
  return part;
}

// The first part sets the job: every other part must match its start states, cells, army count and
// names, and use its shard count.
Ranking MergeParts(const std::vector<RankPart>& parts, const std::vector<std::string>& files) {
  if (parts.empty()) throw InputError("merge: no partial ranking files given");
  const RankPart& first = parts[0];
  const int n = static_cast<int>(first.armies.size());
  // games[south][north] receives each pairing's result; the diagonal stays default because no army
  // plays itself.
  std::vector<std::vector<PairingResult>> games(n, std::vector<PairingResult>(n));
  std::map<int, std::string> seen;
  for (size_t i = 0; i < parts.size(); ++i) {
    const RankPart& part = parts[i];
    bool same = part.states == first.states && part.cells == first.cells && part.armies.size() == first.armies.size();
    for (size_t a = 0; same && a < part.armies.size(); ++a) same = part.armies[a].name == first.armies[a].name;
    if (!same) {
      throw InputError(files[i] + ": part of another ranking (its armies or start states differ from " + files[0] +
                       ")");
    }
    if (part.shard.count != first.shard.count) {
      throw InputError(files[i] + ": shard " + ShardText(part.shard) + " overlaps the shards of " + files[0] +
                       " (" + ShardText(first.shard) + "); give the parts of one count");
    }
    // Keyed by shard index, so a second part with the same index is refused and the file first
    // holding it is named.
    if (const auto [at, fresh] = seen.emplace(part.shard.index, files[i]); !fresh) {
      throw InputError(files[i] + ": shard " + ShardText(part.shard) + " given twice (also " + at->second + ")");
    }
    for (size_t p = 0; p < part.pairings.size(); ++p) {
      games[part.pairings[p].south][part.pairings[p].north] = part.results[p];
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
      // Joins names as "1/4", "1/4 and 3/4", or "1/4, 2/4 and 3/4".
      names += (m == 0 ? "" : m + 1 == missing.size() ? " and " : ", ") + ShardText(missing[m]);
      commands += "  " + ShardCommand(first, missing[m], files[0]) + "\n";
    }
    // The last command's newline is dropped, so the message does not end with one.
    throw MissingShards("merge: " + std::string(missing.size() == 1 ? "shard " : "shards ") + names +
                        (missing.size() == 1 ? " is" : " are") + " missing; nothing written. " +
                        "Compute just " + (missing.size() == 1 ? "that" : "those") + ", then merge again:\n" +
                        commands.substr(0, commands.size() - 1));
  }
  return Ranking(first.armies, std::move(games), first.states);
}

// Rebuilds the job's command from the part's inputs, adding --sample only when its state count
// differs from kStartStates.
std::string ShardCommand(const RankPart& part, Shard shard, const std::string& file) {
  std::string command = "wartool rank";
  for (const std::string& input : part.inputs) command += " " + ShellWord(input);
  if (part.states != kStartStates) command += " --sample " + std::to_string(part.states);
  // The file name renumbers `file` from the given part's shard index to the missing one:
  // "parts/part1.json" of shard 1 gives "--part parts/part3.json" for shard 3.
  return command + " --shard " + ShardText(shard) + " --part " + ShellWord(RenumberedFile(file, part.shard.index, shard.index));
}

}  // namespace talvanor::wartool
