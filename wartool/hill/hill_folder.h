// The folder of a hill: hill.json (the one record of what the hill holds),
// the members' army files in armies/, the armies pushed off in retired/, the
// kept pairing results, the inbox for challengers, rejected/ and the site.
// Every file is replaced whole, and hill.json is written last but one step of
// a challenge, so a kill at any moment leaves the hill as it was before the
// challenge or after it; Tidy puts the army files in line with it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "battle/rules/army_file.h"
#include "platform/files.h"
#include "wartool/hill/hill_state.h"

namespace talvanor::wartool {

class HillFolder {
 public:
  explicit HillFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path HillFile() const { return dir_ / "hill.json"; }
  std::filesystem::path Members() const { return dir_ / "armies"; }
  std::filesystem::path Retired() const { return dir_ / "retired"; }
  std::filesystem::path Inbox() const { return dir_ / "inbox"; }
  std::filesystem::path Rejected() const { return dir_ / "rejected"; }
  std::filesystem::path Site() const { return dir_ / "site"; }
  std::filesystem::path Pairings() const { return dir_ / "pairings"; }
  // A challenger's file waits here until its challenge is recorded.
  std::filesystem::path Waiting() const { return dir_ / ".challenger"; }

  // Makes a new, empty hill; throws InputError when `dir` holds a hill
  // already or cannot be made.
  static HillFolder Create(const std::filesystem::path& dir, int size, int states);

  // Throws InputError when the folder holds no hill or a damaged one.
  HillState Load() const;
  void Save(const HillState& hill) const;

  // The hill's hold for one challenge at a time, kept until the object goes
  // or the program ends; nullptr while another program holds it.
  std::unique_ptr<FileLock> TryLock() const;

  // The army files as `hill` says after a kill between the steps of a
  // challenge: a placed challenger moved into armies/, a pushed-off army
  // moved on to retired/, the file of a challenger whose challenge was never
  // recorded removed, temporary files of killed writers removed.
  void Tidy(const HillState& hill) const;

  ArmyFile ReadMember(const HillArmy& army) const;
  // The army file of a member or retired army, wherever it is.
  std::filesystem::path FileOf(const HillArmy& army) const;
  // A challenge's steps: the challenger's file written whole beside the hill
  // before hill.json takes it in, then renamed into armies/ (or retired/).
  void KeepChallenger(const std::string& name, const ArmyFile& army) const;
  void PlaceChallenger(const std::string& name, bool retired) const;
  void MoveToRetired(const std::string& name) const;

 private:
  std::filesystem::path dir_;
};

// Bytes of an army file and a copy written whole; throws OutputError.
void WriteArmyFile(const std::filesystem::path& path, const ArmyFile& army);

}  // namespace talvanor::wartool
