// The configuration tables: any text in a table's file loads as rows or is refused with a
// log line, never a crash or an exception.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/AdornmentTable.h"
#include "data/CustomerTable.h"
#include "data/DishesTable.h"
#include "data/ErrorCodeTable.h"
#include "data/MessageTable.h"
#include "data/ReceptionTable.h"
#include "data/ShopTable.h"
#include "data/StaffTable.h"
#include "data/StreetTable.h"
#include "data/TableMgr.h"
#include "data/TaskTable.h"
#include "engine/Assets.h"
#include "engine/Log.h"

namespace {

// Sets everything up once, on first use: the folder, the asset root and a silent log. The process
// id in the name keeps fuzzers running side by side out of each other's files.
std::filesystem::path Root() {
  static const std::filesystem::path root = [] {
    auto folder = std::filesystem::temp_directory_path() / ("snack-fuzz-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Tables");
    engine::Assets::SetRoot(folder);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return folder;
  }();
  return root;
}

template <class Row>
void Load(std::string_view text) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // LoadTable reads it. Calling Root here also ensures the asset root is set before the first
  // load.
  std::ofstream(Root() / "Tables" / (std::string(Row::TableName) + ".json"), std::ios::binary | std::ios::trunc)
      << text;
  (void)TableMgr::Instance()->LoadTable<Row>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The same bytes go to every table, each through its own file, so one input tries all the row
  // readers.
  Load<AdornmentTable>(text);
  Load<CustomerTable>(text);
  Load<DishesTable>(text);
  Load<ErrorCodeTable>(text);
  Load<MessageTable>(text);
  Load<ReceptionTable>(text);
  Load<ShopTable>(text);
  Load<StaffTable>(text);
  Load<StreetTable>(text);
  Load<TaskTable>(text);
  return 0;
}
