/*
 * Forwards the server API's calls to the singletons and keeps no state; UserInfo and Organic hand
 * out copies.
 */
#include "data/records/PlayerSessionBridge.h"

#include "data/records/DataManager.h"
#include "data/records/WdNetData.h"

wire::CommLoginResponse PlayerSessionBridge::UserInfo() { return DataManager::Instance()->UserInfo(); }
void PlayerSessionBridge::SetUserInfo(const wire::CommLoginResponse& info) { DataManager::Instance()->SetUserInfo(info); }
void PlayerSessionBridge::SaveConfig(const std::string& json) { DataManager::Instance()->SaveConfig(json); }
// Changes memory only; DataManager::WdConfig falls back on it while the record has no tiers.
void PlayerSessionBridge::SetWithdrawConfig(const wire::WdConfig& config) { WdNetData::MInstance()->mWdConfig = config; }
std::string PlayerSessionBridge::Organic() { return DataManager::Instance()->Organic(); }
