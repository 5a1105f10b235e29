#pragma once
// The install attribution (conversion data) as the attribution service delivers it, read by
// field name; AfGet keeps the last one received in this run for the super properties.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct AFModel {
  std::string af_channel;
  std::string media_source;
  std::string campaign;
  std::string campaign_id;
  std::string af_adset;
  std::string af_adset_id;
  std::string af_siteid;
  std::string af_status;
  std::string af_ad;
  std::string ad_id;
  bool is_first_launch = false;
  // Which text fields the data carried: an absent field is not an empty one.
  nlohmann::json present = nlohmann::json::object();

  bool Has(const char* field) const { return present.contains(field); }

  // Missing fields keep their defaults, fields of another type too; not a JSON object: none.
  static std::optional<AFModel> Parse(const std::string& text);
};

class AfGet {
 public:
  static std::optional<AFModel>& afModel() {
    static std::optional<AFModel> model;
    return model;
  }
};
