// wartool's errors, one family: each ends the command with one line on
// standard error that names the file and the problem, and carries the exit
// status the command ends with.
#pragma once

#include <stdexcept>
#include <string>

namespace talvanor::wartool {

class ToolError : public std::runtime_error {
 public:
  ToolError(const std::string& what, int status) : std::runtime_error(what), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// Bad input (a missing army, a bad option value, a corrupt file): the command
// writes nothing and ends with status 2.
class InputError : public ToolError {
 public:
  explicit InputError(const std::string& what) : ToolError(what, 2) {}
};

// A failure while writing results: status 1.
class OutputError : public ToolError {
 public:
  explicit OutputError(const std::string& what) : ToolError(what, 1) {}
};

// A layout text that cannot be read; the message names the line, and the
// command that read it adds the file.
class LayoutError : public InputError {
 public:
  using InputError::InputError;
};

}  // namespace talvanor::wartool
