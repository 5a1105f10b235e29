#pragma once
// A seeded game hour of a full street, summarised one fact a line: customers served, the money
// they paid, hearts and how often each customer state was entered. The caller provides a fresh
// engine, bus and singletons; the kept summary is tests/street/golden/street_hour.txt, and the
// browser build runs the same hour to show it computes the same street.

#include <string>

namespace streettest {

std::string RunSeededStreetHour();

}  // namespace streettest
