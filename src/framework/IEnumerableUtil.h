#pragma once
// Text of lists and maps for diagnostics: each item as prefix + text + suffix + separator.
// A missing item is "null", a value its text trimmed, a scene node its name, any other
// object its type name.

#include <map>
#include <string>
#include <vector>

#include "framework/MsgArgs.h"

class IEnumerableUtil {
 public:
  static std::string ListToString(const MsgArgs& list, const std::string& separator = ",",
                                  const std::string& prefix = "", const std::string& suffix = "");
  static std::string ListToString(const std::vector<MsgValue>& list, const std::string& separator = ",",
                                  const std::string& prefix = "", const std::string& suffix = "");
  static std::string DicToString(const std::map<std::string, MsgValue>& map, const std::string& separator = ",",
                                 const std::string& prefix = "", const std::string& suffix = "");
};
