/*
 * Implements the shared test helpers. It makes scratch directories under the system temp path and
 * reads this process's read count from /proc/self/io. It lists the hostile things that may sit
 * where a file is expected. It also provides an alarm-based Deadline that ends a hung test
 * program, keeping its message in a static buffer so the SIGALRM handler can print it without
 * allocating.
 */
#include "tests/support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace talvanor::testing {

ScratchDir::ScratchDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the name already exists, so the loop draws a new random
  // name until one is free.
  for (;;) {
    path_ = base / ("talvanor-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
}

void ScratchDir::WriteSparse(const std::string& name, const std::string& head, int64_t size) const {
  Write(name, head);
  // Extends the file with zero bytes after head. A size below head's length cuts head short.
  std::filesystem::resize_file(path_ / name, static_cast<uintmax_t>(size));
}

std::string ScratchDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  // Reads one key and its number per pass until the "rchar:" key.
  for (std::string key; io >> key;) {
    int64_t value = 0;
    io >> value;
    if (key == "rchar:") return value;
  }
  throw std::runtime_error("no read count in /proc/self/io");
}

std::vector<HostileFile> HostileFiles(const std::string& kind) {
  namespace fs = std::filesystem;
  return {
      {"a pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "is a pipe, not " + kind},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not " + kind},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "is a device, not " + kind},
      {"a 1 GB file",
       [](const fs::path& p) {
         std::ofstream(p).close();
         // 1 << 30 = 1073741824 bytes, the number the problem text names.
         fs::resize_file(p, uintmax_t{1} << 30);
       },
       "1073741824 bytes, more than " + kind + " can hold", true},
  };
}

namespace {

// The message of the Deadline in force, written by the signal handler.
char deadline_message[512];
size_t deadline_message_length = 0;

// Uses only write and _exit, both async-signal-safe. _exit also skips destructors and atexit
// handlers of the interrupted test.
extern "C" void DeadlinePassed(int) {
  const ssize_t written = ::write(STDOUT_FILENO, deadline_message, deadline_message_length);
  static_cast<void>(written);
  ::_exit(1);
}

}  // namespace

Deadline::Deadline(unsigned seconds, const std::string& what) {
  const std::string message = "\nFAILED: still running after " + std::to_string(seconds) + " s: " + what + "\n";
  // Longer messages are cut to the 512-byte buffer. No terminating null is kept because write
  // takes the length.
  deadline_message_length = std::min(message.size(), sizeof deadline_message);
  std::memcpy(deadline_message, message.data(), deadline_message_length);
  struct sigaction action {};
  action.sa_handler = DeadlinePassed;
  ::sigaction(SIGALRM, &action, nullptr);
  ::alarm(seconds);
}

// Cancels any pending alarm and sets SIGALRM back to its default action, not to whatever was
// installed before the Deadline.
Deadline::~Deadline() {
  ::alarm(0);
  ::signal(SIGALRM, SIG_DFL);
}

}  // namespace talvanor::testing
