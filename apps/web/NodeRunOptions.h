#pragma once
// The command line of the Node program, read where exceptions are on (the program's run
// itself is built without them: see CMakeLists.txt).

#include <optional>

#include "GameWorld.h"
#include "HeadlessSession.h"
#include "base/DateTime.h"

struct NodeRunOptions {
  GameOptions game;
  HeadlessOptions session;
  base::DateTime start;
  bool log = false;
};

// The options, or the exit code when the program ends here (help, a bad argument).
std::optional<int> ParseNodeRunOptions(int argc, char** argv, NodeRunOptions& options);
