#pragma once
// The server-configured tuning the street reads: queue and stroll sizes, heart chance, the
// dirt threshold per street level and the spacing of speech bubbles and faces.

#include <cstdint>
#include <vector>

struct StreetInterval {
  int32_t min = 2;
  int32_t max = 4;
};

struct StreetConfig {
  int32_t paidui_number = 10;     // queue length
  int32_t xianguang_number = 5;   // stroll group size
  int32_t remai_config = 10;      // heart chance in per cent
  std::vector<int32_t> dirty_number_new{0, 30, 25, 20, 20, 15, 15, 15, 14, 13, 12, 11, 10, 10, 10, 10};
  StreetInterval customer_wordJiange{};
  StreetInterval worker_wordJiange{};
  StreetInterval customer_faceJiange{};
};
