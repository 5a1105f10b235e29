#pragma once
// Version of the build, shared by the game, the server and the operator tool.

namespace base {

const char* VersionName();
int VersionCode();

}  // namespace base
