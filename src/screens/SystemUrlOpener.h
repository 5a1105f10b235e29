#pragma once
// Where an address goes when no test has installed its own opener: the desktop starts
// "xdg-open" with the address as its one argument (no shell); the browser build opens it
// in a new tab (src/web).

#include <string_view>

void OpenUrlWithTheSystem(std::string_view url);
