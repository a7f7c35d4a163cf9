/*
 * Manages a hill's files on disk. It creates the folder tree with an empty hill.json, loads and
 * saves the hill, takes the folder's lock, and reads member army files, checking each against the
 * cell hash the hill records. A challenger's file travels from .challenger/ into armies/ or
 * retired/, and pushed-off members move on to retired/. Tidy matches those files to hill.json
 * after a run was killed between steps: it finishes the moves the saved hill expects and removes
 * what was never recorded.
 */
#include "wartool/hill/hill_folder.h"

#include <system_error>

#include "platform/types.h"
#include "wartool/armies/army_inputs.h"

namespace talvanor::wartool {

namespace fs = std::filesystem;

namespace {

// The lock file lives in the hill's own folder.
constexpr const char* kLockName = ".hill.lock";

void MakeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw OutputError(folder.string() + ": cannot make the folder: " + ec.message());
}

void RemoveAbandonedTemporaryFiles(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) DosFiles(folder).RemoveAbandonedTemporaryFiles();
}

}  // namespace

void WriteArmyFile(const fs::path& path, const ArmyFile& army) {
  const auto bytes = army.ToBytes();
  WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

HillFolder HillFolder::Create(const fs::path& dir, int size, int states) {
  HillFolder folder(dir);
  std::error_code ec;
  // Both checks run before any folder is made, so a refused Create leaves nothing behind.
  if (fs::exists(folder.HillFile(), ec)) throw InputError(dir.string() + ": holds a hill already");
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) throw InputError(dir.string() + ": is a file, not a folder");
  try {
    for (const fs::path& f : {folder.Members(), folder.Retired(), folder.Inbox(), folder.Rejected(), folder.Site()}) {
      MakeFolder(f);
    }
  } catch (const OutputError& e) {
    // Folders that cannot be made inside the given directory are reported as input errors.
    throw InputError(e.what());
  }
  HillState hill;
  hill.size = size;
  hill.states = states;
  hill.rules_version = 0;  // no battles fought yet
  folder.Save(hill);
  return folder;
}

HillState HillFolder::Load() const {
  std::error_code ec;
  if (!fs::exists(HillFile(), ec)) {
    throw InputError(dir_.string() + ": no hill here (no hill.json); \"wartool hill new " + dir_.string() +
                     " --size N\" makes one");
  }
  return ParseHill(ReadTextFile(HillFile(), "a hill's file"), HillFile().string());
}

void HillFolder::Save(const HillState& hill) const { WriteWholeFile(HillFile(), HillJson(hill)); }

std::unique_ptr<FileLock> HillFolder::TryLock() const {
  try {
    return DosFiles(dir_).TryLock(kLockName);
  } catch (const DosError& e) {
    throw InputError((dir_ / kLockName).string() + ": cannot take the hill's lock: " + e.what());
  }
}

fs::path HillFolder::FileOf(const HillArmy& army) const {
  // An army with left > 0 was pushed off, so its file is in retired/.
  return (army.left > 0 ? Retired() : Members()) / army.name;
}

ArmyFile HillFolder::ReadMember(const HillArmy& army) const {
  const LoadedArmy loaded = LoadArmy(FileOf(army).string());
  // The hash check catches an army file that was edited or swapped since hill.json recorded it.
  if (CellsHash(loaded.army) != army.cells) {
    throw InputError(FileOf(army).string() + ": its cells are not those hill.json names; the hill's files were changed");
  }
  return loaded.army;
}

void HillFolder::KeepChallenger(const std::string& name, const ArmyFile& army) const {
  MakeFolder(Waiting());
  WriteArmyFile(Waiting() / name, army);
}

namespace {

// Renames within the hill's folder: one step, never half done.
void MoveFile(const fs::path& from, const fs::path& to) {
  MakeFolder(to.parent_path());
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw OutputError(from.string() + ": cannot move to " + to.string() + ": " + ec.message());
}

}  // namespace

void HillFolder::PlaceChallenger(const std::string& name, bool retired) const {
  MoveFile(Waiting() / name, (retired ? Retired() : Members()) / name);
  std::error_code ec;
  fs::remove(Waiting(), ec);  // only when empty
}

void HillFolder::MoveToRetired(const std::string& name) const { MoveFile(Members() / name, Retired() / name); }

void HillFolder::Tidy(const HillState& hill) const {
  std::error_code ec;
  // True when the file is not where hill.json puts it but is still in .challenger: the challenge
  // was saved before the rename happened.
  const auto missing_but_waiting = [&](const fs::path& place, const std::string& name) {
    return !fs::exists(place / name, ec) && fs::exists(Waiting() / name, ec);
  };
  for (const HillArmy& a : hill.members) {
    if (missing_but_waiting(Members(), a.name)) PlaceChallenger(a.name, false);
  }
  for (const HillArmy& a : hill.retired) {
    if (missing_but_waiting(Retired(), a.name)) {
      PlaceChallenger(a.name, true);
    } else if (!fs::exists(Retired() / a.name, ec) && fs::exists(Members() / a.name, ec)) {
      MoveToRetired(a.name);
    }
  }
  // Whatever is still in .challenger belongs to a challenge that was never recorded.
  fs::remove_all(Waiting(), ec);
  for (const fs::path& folder : {dir_, Members(), Retired(), Rejected(), Site()}) RemoveAbandonedTemporaryFiles(folder);
}

}  // namespace talvanor::wartool
