/*
 * Supplies the shared missing-list object and the text helpers for diagnostics.
 */
#include "framework/MsgArgs.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/Node.h"

const MsgArgs& MsgArgs::None() {
  static const MsgArgs none = [] {
    MsgArgs a;
    a.none_ = true;
    return a;
  }();
  return none;
}

namespace msgtext {

std::string Trimmed(std::string text) {
  const char* blanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(blanks);
  // Blank or empty text ends here; otherwise " a b " gives first 1 and last 3, hence "a b".
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so free must release it. On failure the raw
  // name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string NodeName(const engine::Node* node) { return node->name(); }

}  // namespace msgtext
