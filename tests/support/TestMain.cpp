// The main() of every test executable: pins the environment the tests are written for
// (Asia/Shanghai time, the repository's resources) unless the caller set it, then runs the
// tests. Setting it here rather than through CTest makes a test binary behave the same
// when it is run by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#ifndef SNACK_TEST_ASSETS_DIR
#define SNACK_TEST_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
  setenv("TZ", "Asia/Shanghai", /*overwrite=*/0);
  setenv("SNACK_ASSETS", SNACK_TEST_ASSETS_DIR, 0);
  tzset();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
