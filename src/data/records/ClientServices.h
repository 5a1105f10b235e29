#pragma once
// Wires the client's layers together at start-up: the server API stores the login answer in
// the player state, the clock asks the server API for the time, and the clock's midnight and
// 03:00 renewals replace the cache records. Call once before the first request.

struct ClientServices {
  static void Install();
  // Undoes Install (tests that run the API on its own).
  static void Uninstall();
};
