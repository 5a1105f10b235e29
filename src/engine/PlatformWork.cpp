/*
 * Reports no pending work; waiting just sleeps for at least 200 microseconds.
 */
#include "engine/PlatformWork.h"

#include <chrono>
#include <thread>

namespace engine::PlatformWork {

size_t Pending() { return 0; }

void Wait() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

}  // namespace engine::PlatformWork
