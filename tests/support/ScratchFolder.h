#pragma once

// A scratch folder under the system's temporary directory that no other test shares.
//
// ctest runs every test as a process of its own and several at once, and sanitizer builds lay
// out memory the same way in each process, so an object's address is no unique name: it gave two
// tests of one fixture the same data folder. The process id, the running test's name and a
// counter are.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

namespace snacktest {

inline std::filesystem::path ScratchFolder(std::string_view stem) {
  static std::atomic<int> counter{0};
  std::string name(stem);
  name += "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name += "-" + std::string(test->name());
  }
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace snacktest
