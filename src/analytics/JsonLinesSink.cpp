/*
 * Opens the log once for appending and keeps it open; a failed open or write leaves the stream in
 * its failed state, so later records return silently after one warning.
 */
#include "analytics/JsonLinesSink.h"

#include "base/JsonDump.h"
#include "engine/Log.h"

JsonLinesSink::JsonLinesSink(std::filesystem::path file) : mFile(std::move(file)) {
  std::error_code ignored;
  std::filesystem::create_directories(mFile.parent_path(), ignored);
  mOut.open(mFile, std::ios::app | std::ios::binary);
  if (!mOut) engine::Log::Warning("analytics: cannot open " + mFile.string());
}

void JsonLinesSink::Record(const nlohmann::ordered_json& line) {
  if (!mOut) return;
  mOut << base::JsonDump(line) << '\n';
  // Flushing here makes a failed write show in the check below.
  mOut.flush();
  if (!mOut) engine::Log::Warning("analytics: cannot write " + mFile.string());
}
