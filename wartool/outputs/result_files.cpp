/*
 * Sends result texts to a named file, or to standard output for "-". The checks run before any
 * work: the path check is skipped for "-", and a count allows at most one "-" among the results
 * given.
 */
#include "wartool/outputs/result_files.h"

#include <algorithm>

#include "wartool/armies/army_inputs.h"

namespace talvanor::wartool {

void CheckResultFile(const std::string& path, const char* option) {
  if (path != kStandardOutput) CheckOutputFile(path, option);
}

void CheckOneOnStandardOutput(std::initializer_list<const std::string*> paths) {
  // Each pointer is dereferenced, so none may be null.
  const auto on_output = std::count_if(paths.begin(), paths.end(), [](const std::string* p) { return *p == kStandardOutput; });
  if (on_output > 1) throw InputError("only one result can go to standard output (\"-\"); give the others a file name");
}

void WriteResult(const std::string& path, const std::string& text, Console& console) {
  // An empty path means the result was not asked for, and nothing is written.
  if (path.empty()) return;
  if (path == kStandardOutput) {
    console.out << text;
    return;
  }
  WriteWholeFile(path, text);
}

bool ResultOnStandardOutput(std::initializer_list<const std::string*> paths) {
  return std::any_of(paths.begin(), paths.end(), [](const std::string* p) { return *p == kStandardOutput; });
}

}  // namespace talvanor::wartool
