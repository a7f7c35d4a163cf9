/*
 * Converts a HillState to and from the JSON text of the hill's file, and answers lookups over its
 * members and retired armies. HillJson writes a header (format, version, size, rules version,
 * states, exactness, challenge count), then the members, retired armies and history, each record
 * through its own helper. ParseHill reads the same keys back through the matching parse helpers.
 * Cells hashes travel as hex strings. Any parse failure reaches the caller as an InputError that
 * names the file.
 */
#include "wartool/hill/hill_state.h"

#include <filesystem>
#include <set>

#include "platform/ascii.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/scoring/shard_parts.h"
#include "wartool/scoring/scoring_library.h"

namespace talvanor::wartool {
namespace {

Json ArmyJson(const HillArmy& a) {
  Json j = {{"name", a.name},     {"author", a.author}, {"cells", Hex(a.cells)}, {"age", a.age},
            {"joined", a.joined}, {"rank", a.rank},     {"points", a.points},    {"win", a.win},
            {"draw", a.draw},     {"loss", a.loss},     {"rating", a.rating}};
  // "left" is written only when positive, so members carry no such key and ParseArmy reads its
  // absence back as 0.
  if (a.left > 0) j["left"] = a.left;
  return j;
}

HillArmy ParseArmy(const Json& j) {
  HillArmy a;
  a.name = j.at("name").get<std::string>();
  // Rejects a name that is empty, holds a slash or starts with a dot, e.g. "../x.war" or ".war".
  // The name read back then stays a single plain file name. The invalid_argument becomes an
  // InputError in ParseHill.
  if (a.name.empty() || a.name.find('/') != std::string::npos || a.name.starts_with(".")) {
    throw std::invalid_argument("bad army file name \"" + a.name + "\"");
  }
  a.author = j.at("author").get<std::string>();
  a.cells = ParseHex(j.at("cells").get<std::string>());
  a.age = j.at("age").get<int>();
  a.joined = j.at("joined").get<int>();
  a.left = j.value("left", 0);
  a.rank = j.at("rank").get<int>();
  a.points = j.at("points").get<double>();
  a.win = j.at("win").get<double>();
  a.draw = j.at("draw").get<double>();
  a.loss = j.at("loss").get<double>();
  a.rating = j.at("rating").get<double>();
  return a;
}

Json ChallengeJson(const HillChallenge& c) {
  Json j = {{"number", c.number}, {"army", c.army}, {"author", c.author}, {"cells", Hex(c.cells)}, {"time", c.time}};
  // Exactly one of "place" and "refused" is written. ParseChallenge gives whichever is missing its
  // default of 0 or "".
  if (c.place > 0) {
    j["place"] = c.place;
  } else {
    j["refused"] = c.refused;
  }
  j["pushed_off"] = c.pushed_off;
  Json standings = Json::array();
  for (const HillPlacing& p : c.standings) {
    standings.push_back({{"cells", Hex(p.cells)}, {"rank", p.rank}, {"points", p.points}});
  }
  j["standings"] = standings;
  return j;
}

HillChallenge ParseChallenge(const Json& j) {
  HillChallenge c;
  c.number = j.at("number").get<int>();
  c.army = j.at("army").get<std::string>();
  c.author = j.at("author").get<std::string>();
  c.cells = ParseHex(j.at("cells").get<std::string>());
  c.time = j.at("time").get<std::string>();
  c.place = j.value("place", 0);
  c.refused = j.value("refused", "");
  c.pushed_off = j.at("pushed_off").get<std::vector<std::string>>();
  for (const Json& p : j.at("standings")) {
    c.standings.push_back({ParseHex(p.at("cells").get<std::string>()), p.at("rank").get<int>(),
                           p.at("points").get<double>()});
  }
  return c;
}

}  // namespace

// Exact only when every start state of a pairing was fought.
bool HillState::exact() const { return states == kStartStates; }

// Members are searched before retired armies, and the first match is returned.
const HillArmy* HillState::FindCells(uint64_t cells) const {
  for (const auto* list : {&members, &retired}) {
    for (const HillArmy& a : *list) {
      if (a.cells == cells) return &a;
    }
  }
  return nullptr;
}

std::string HillState::FreeName(const std::string& name) const {
  // Compared without regard to case, as the game compares army file names.
  std::set<std::string> taken;
  for (const auto* list : {&members, &retired}) {
    for (const HillArmy& a : *list) taken.insert(AsciiUpper(a.name));
  }
  const std::filesystem::path path(name);
  std::string candidate = name;
  // Each candidate is built from the original stem, e.g. "cannon.war", then "cannon-2.war", then
  // "cannon-3.war". It is tested upper-cased, so a held "CANNON-2.WAR" also blocks "cannon-2.war".
  for (int n = 2; taken.contains(AsciiUpper(candidate)); ++n) {
    candidate = path.stem().string() + "-" + std::to_string(n) + path.extension().string();
  }
  return candidate;
}

std::string HillJson(const HillState& hill) {
  Json j;
  j["format"] = kHillFormat;
  j["version"] = kHillFormatVersion;
  j["size"] = hill.size;
  j["rules_version"] = hill.rules_version;
  j["states"] = hill.states;
  // "exact" and "challenges" are written for readers of the file only. ParseHill never reads them,
  // because both follow from "states" and "history".
  j["exact"] = hill.exact();
  j["challenges"] = hill.history.size();
  Json members = Json::array();
  for (const HillArmy& a : hill.members) members.push_back(ArmyJson(a));
  j["members"] = members;
  Json retired = Json::array();
  for (const HillArmy& a : hill.retired) retired.push_back(ArmyJson(a));
  j["retired"] = retired;
  Json history = Json::array();
  for (const HillChallenge& c : hill.history) history.push_back(ChallengeJson(c));
  j["history"] = history;
  // Indents by one space and ends the text with a newline.
  return j.dump(1) + "\n";
}

HillState ParseHill(const std::string& text, const std::string& file) {
  const std::string corrupt = file + ": not a hill's file";
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception&) {
    throw InputError(corrupt + " (not JSON, or cut short)");
  }
  try {
    // The format is checked before the version, so the other-version message only appears for a
    // file that calls itself a hill's file.
    if (!j.is_object() || j.value("format", "") != kHillFormat) throw InputError(corrupt);
    if (j.at("version").get<int>() != kHillFormatVersion) {
      throw InputError(file + ": written by another version of wartool (format " +
                       std::to_string(j.at("version").get<int>()) + ")");
    }
    HillState hill;
    hill.size = j.at("size").get<int>();
    hill.rules_version = j.at("rules_version").get<int>();
    hill.states = j.at("states").get<int>();
    // A size below 2, or states outside 1 to kStartStates, fails here before any army is read.
    if (hill.size < 2) throw std::invalid_argument("a hill holds at least two armies");
    if (hill.states < 1 || hill.states > kStartStates) throw std::invalid_argument("bad number of start states");
    for (const Json& a : j.at("members")) hill.members.push_back(ParseArmy(a));
    for (const Json& a : j.at("retired")) hill.retired.push_back(ParseArmy(a));
    for (const Json& c : j.at("history")) hill.history.push_back(ParseChallenge(c));
    return hill;
  } catch (const InputError&) {
    // Rethrown as is, so the message is not wrapped a second time in "not a hill's file".
    throw;
  } catch (const std::exception& e) {
    throw InputError(corrupt + " (" + e.what() + ")");
  }
}

}  // namespace talvanor::wartool
