/*
 * Joins values into text, wrapping each in prefix and suffix and adding the separator after every
 * item, the last included; empty input gives an empty string.
 */
#include "framework/IEnumerableUtil.h"

std::string IEnumerableUtil::ListToString(const std::vector<MsgValue>& list, const std::string& separator,
                                          const std::string& prefix, const std::string& suffix) {
  std::string out;
  // Texts a and b with separator "," and no prefix or suffix give "a,b,".
  for (auto& item : list) out += prefix + item.ToText() + suffix + separator;
  return out;
}

std::string IEnumerableUtil::ListToString(const MsgArgs& list, const std::string& separator,
                                          const std::string& prefix, const std::string& suffix) {
  std::string out;
  for (auto& item : list) out += prefix + item.ToText() + suffix + separator;
  return out;
}

std::string IEnumerableUtil::DicToString(const std::map<std::string, MsgValue>& map, const std::string& separator,
                                         const std::string& prefix, const std::string& suffix) {
  std::string out;
  // Entries come in key order, since std::map is sorted.
  for (auto& [key, value] : map) out += prefix + msgtext::Trimmed(key) + ":" + value.ToText() + suffix + separator;
  return out;
}
