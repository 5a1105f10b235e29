// snackstreet-admin: operator tool on the game server's store.
#include <iostream>
#include <string>
#include <vector>

#include "admin/AdminCli.h"

int main(int argc, char** argv) {
    return server::RunAdmin(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
