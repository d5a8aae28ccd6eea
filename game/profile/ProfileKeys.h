#pragma once
// The settings-store keys of the player profile, and typed reads that refuse damaged values.

#include <climits>
#include <string>

namespace ProfileKey {
inline constexpr const char* UserStone = "UserStone";
inline constexpr const char* BoomPropNum = "BoomPropNum";
inline constexpr const char* ChangeOneColorPropNum = "ChangeOneColorPropNum";
inline constexpr const char* ChangeAllColorPropNum = "ChangeAllColorPropNum";
inline constexpr const char* PT_MAX_score = "PT_MAX_score";
inline constexpr const char* LastLoadDay = "LastLoadDay";
inline constexpr const char* LeiJiDenglu = "LeiJiDenglu";
inline constexpr const char* IsMarktoday = "IsMarktoday";
inline constexpr const char* DaZhuanPanUseNum = "DaZhuanPanUseNum";
inline constexpr const char* IsBuyXinshou = "IsBuyXinshou";
inline constexpr const char* IsBuyShouChong = "IsBuyShouChong";
inline constexpr const char* IsBuyChaozi = "IsBuyChaozi";
inline constexpr const char* Dalibao = "Dalibao";
// The id of the last purchase order opened, so that ids never repeat across launches.
inline constexpr const char* LastOrderId = "LastOrderId";
// The ids of the latest orders whose goods were granted, comma-separated, newest last.
inline constexpr const char* GrantedOrders = "GrantedOrders";
// The language the player chose in the game ("zh-CN" or "en"); absent: the system's language.
inline constexpr const char* Language = "Language";
}  // namespace ProfileKey

// Reads an integer key; absent reads 0, and so does a value of another kind or outside
// [min, max] (a damaged store), with a log line.
int readProfileInteger(const char* key, int min = 0, int max = INT_MAX);
// Reads a boolean key; absent or of another kind reads false (the latter with a log line).
bool readProfileBool(const char* key);
// Reads a string key; absent or of another kind reads "" (the latter with a log line).
std::string readProfileString(const char* key);
