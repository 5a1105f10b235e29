#pragma once
// Command line of snackstreet-admin: parses the arguments, opens the store named by --db and
// runs one AdminCommands command.

#include <ostream>
#include <string>
#include <vector>

namespace server {

// args[0] is the program name. Returns the exit code: 0 done, 1 refused or failed, other
// values for usage errors.
int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace server
