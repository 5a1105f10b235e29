#include <cstdio>

#include "base/BuildInfo.h"

int main() {
  std::printf("snackstreet %s\n", base::VersionName());
  return 0;
}
