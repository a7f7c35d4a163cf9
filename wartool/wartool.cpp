#include "wartool/wartool.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/files.h"
#include "platform/types.h"
#include "wartool/army_layout.h"

namespace talvanor::wartool {

const char kUsage[] =
    "usage: wartool make LAYOUT.txt OUT.war   build an army file (record as in the layout)\n"
    "       wartool show FILE.war             print the army as a layout text\n"
    "       wartool reset FILE.war            set the record to 0 wins, 0 losses\n"
    "\n"
    "A layout text holds an \"author: NAME\" line, optional \"wins: N\" and\n"
    "\"losses: N\" lines and 20 rows of 40 cell characters, home row first:\n"
    "  .  empty            1-9  kinds 1-9 (9 = key piece)   a-i  kinds 10-18\n"
    "  ?  a code given on a \"cell ROW COLUMN CODE\" line\n"
    "Lines starting with # are comments; \"wartool show\" prints the full legend.\n";

namespace {

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError("cannot read " + path + ": " + std::strerror(errno));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes through a temporary file renamed over the target, so that a failed
// write never leaves half an army file behind.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  try {
    ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const DosError& error) {
    throw ToolError("cannot write " + path + ": " + error.what());
  }
}

ArmyFile ReadArmy(const std::string& path, std::ostream& err) {
  const auto bytes = ReadFile(path);
  if (bytes.size() < static_cast<size_t>(kArmyFileLength)) {
    err << "wartool: note: " << path << " has " << bytes.size() << " bytes, fewer than " << kArmyFileLength
        << "; the missing fields read as 0 and blanks\n";
  }
  return ArmyFile::FromBytes(bytes);
}

int Make(const std::string& layout_path, const std::string& war_path) {
  const auto text = ReadFile(layout_path);
  ArmyFile army;
  try {
    army = ParseLayout(std::string(text.begin(), text.end()));
  } catch (const LayoutError& e) {
    throw ToolError(layout_path + ": " + e.what());
  }
  WriteFile(war_path, army.ToBytes());
  return 0;
}

}  // namespace

int RunWartool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string command = args.empty() ? "" : args[0];
  const bool known = (command == "make" && args.size() == 3) ||
                     ((command == "show" || command == "reset") && args.size() == 2);
  if (!known) {
    if (command == "help" || command == "--help" || command == "-h") {
      out << kUsage;
      return 0;
    }
    err << kUsage;
    return 2;
  }
  try {
    if (command == "make") return Make(args[1], args[2]);
    ArmyFile army = ReadArmy(args[1], err);
    if (command == "show") {
      out << FormatLayout(army);
    } else {
      army.wins = 0;
      army.losses = 0;
      WriteFile(args[1], army.ToBytes());
    }
    return 0;
  } catch (const ToolError& e) {
    err << "wartool: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace talvanor::wartool
