/*
 * Turns conversion-data text into an AFModel, copying a text field only if its key exists and
 * holds a string; broken text gives no model instead of an exception.
 */
#include "analytics/AFModel.h"

std::optional<AFModel> AFModel::Parse(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  AFModel model;
  auto read = [&](const char* key, std::string& field) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return;
    field = it->get<std::string>();
    // Set only after a copy: {"campaign":""} makes Has("campaign") true, while {"campaign":5}
    // leaves it false.
    model.present[key] = true;
  };
  read("af_channel", model.af_channel);
  read("media_source", model.media_source);
  read("campaign", model.campaign);
  read("campaign_id", model.campaign_id);
  read("af_adset", model.af_adset);
  read("af_adset_id", model.af_adset_id);
  read("af_siteid", model.af_siteid);
  read("af_status", model.af_status);
  read("af_ad", model.af_ad);
  read("ad_id", model.ad_id);
  if (auto it = json.find("is_first_launch"); it != json.end() && it->is_boolean()) model.is_first_launch = it->get<bool>();
  return model;
}
