// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/built_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/program.h"

namespace testing_support {

namespace {

constexpr const char* kProgramsVariable = "QOR_TEST_PROGRAMS";

std::string build_bin() {
  return platform::own_directory() + "/../bin";
}

// The copies, made once per test program in the parent, so that every child
// that becomes another user shares them.
const std::string& reachable_copies() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/qor-programs-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return std::string();
    ::chmod(pattern.c_str(), 0755);
    for (const char* name : {"qormgr", "qorcmd", "qormgrsu"}) {
      std::error_code ignored;
      std::filesystem::copy_file(build_bin() + "/" + name, pattern + "/" + name, ignored);
      ::chmod((pattern + "/" + name).c_str(), 0755);
    }
    static const std::string removed_at_exit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed_at_exit, ignored);
    });
    return pattern;
  }();
  return dir;
}

}  // namespace

std::string built_program(const std::string& name) {
  const char* copies = std::getenv(kProgramsVariable);
  return (copies && *copies ? std::string(copies) : build_bin()) + "/" + name;
}

void use_programs_others_can_reach() {
  const std::string& dir = reachable_copies();
  if (!dir.empty()) ::setenv(kProgramsVariable, dir.c_str(), 1);
}

}  // namespace testing_support
