#pragma once
// One column of a configuration table: its key in the table file and the row member it
// fills. Rows list their columns once (Row::Fields()); reading a file row and writing the
// text form of a row both walk that list, so the two can never disagree.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

template <typename Row>
class TableField {
 public:
  using Member = std::variant<int Row::*, double Row::*, std::string Row::*>;

  constexpr TableField(std::string_view name, Member member) : mName(name), mMember(member) {}

  std::string_view Name() const { return mName; }

  // Stores the value into the row's member. False (row unchanged) when the value is not of
  // the column's kind: a text for a number column, a fraction or an out-of-range number for
  // an integer column, a number for a text column.
  bool Read(Row& row, const nlohmann::ordered_json& value) const {
    return std::visit([&](auto member) { return Assign(row.*member, value); }, mMember);
  }

  void Write(const Row& row, nlohmann::ordered_json& out) const {
    std::visit([&](auto member) { out[std::string(mName)] = row.*member; }, mMember);
  }

 private:
  static bool Assign(int& target, const nlohmann::ordered_json& value) {
    if (value.is_number_unsigned()) {
      if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return false;
    } else if (value.is_number_integer()) {
      const int64_t wide = value.get<int64_t>();
      if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return false;
      }
    } else {
      return false;
    }
    target = static_cast<int>(value.get<int64_t>());
    return true;
  }
  static bool Assign(double& target, const nlohmann::ordered_json& value) {
    if (!value.is_number()) return false;
    target = value.get<double>();
    return true;
  }
  static bool Assign(std::string& target, const nlohmann::ordered_json& value) {
    if (!value.is_string()) return false;
    target = value.get<std::string>();
    return true;
  }

  std::string_view mName;
  Member mMember;
};
