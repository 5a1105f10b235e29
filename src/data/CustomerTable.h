#pragma once
// CustomerTable: customer kinds; several rows may share one Id (variants of one special customer).
// Loaded from "Tables/CustomerTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

enum class CustomerType : int { Normal = 1, Special = 2, New = 3, FreeNew = 4 };

enum class CustomerId : int { Fatty = 2001, Start = 2002, TourGuide = 2003 };

// Which of the row's three ranges a customer's offer is drawn from.
enum class CustomerRewardType : int { Red = 1, Gold = 2, RedAndGold = 3, Customer = 4 };

class CustomerTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "CustomerTable";

  int Id = 0;  // customer id; special customers use CustomerId values
  int Type = 0;  // CustomerType
  int Count = 0;  // not read by the game
  std::string Path;  // resource path of the customer's template
  int RewardMin = 0;  // red envelope [RewardMin, RewardMax), 1/10000 yuan
  int RewardMax = 0;
  int RevenueMin = 0;  // gold [RevenueMin, RevenueMax)
  int RevenueMax = 0;
  int CustomerMin = 0;  // extra customers a tour guide brings [CustomerMin, CustomerMax)
  int CustomerMax = 0;
  int Rid = 0;  // server reward id of the customer's red envelope
  int RidType = 0;  // reward kind sent with that envelope
  int RewardType = 0;  // CustomerRewardType: which range applies

  static std::span<const TableField<CustomerTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
