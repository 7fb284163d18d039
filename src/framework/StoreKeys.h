#pragma once
// Every key the game keeps in the persistent store, in one place. Saves on
// players' phones hold these names: never rename one.
#include <string>
#include <string_view>

namespace StoreKeys {

// The level to play next, 0-based (int; absent: 0).
inline constexpr std::string_view kLevel = "level";
// The balance (float; absent: 0) and the income factor (float; absent: 1).
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kIncome = "Income";
// The player's size and strength (floats; absent: 1) and squeegee tier (int; absent: 0).
inline constexpr std::string_view kSize = "尺寸";
inline constexpr std::string_view kStrength = "力量";
inline constexpr std::string_view kCurrentSqueegee = "CurrentSqueegee";
// The cheat panel's switches (ints, 0 or 1; absent: 0).
inline constexpr std::string_view kCheatPanelOn = "CheatPanelOn";
inline constexpr std::string_view kCheatSpeedBtn = "CheatSpeedBtn";
// The settings (ints, 0 or 1; absent: 1, 1, 0).
inline constexpr std::string_view kSoundOn = "SoundOn";
inline constexpr std::string_view kHapticsOn = "HapticsOn";
inline constexpr std::string_view kMusicOn = "MusicOn";
// The comfort settings: reduce motion (int, 0 or 1; absent: the device's own
// preference), the finger's steering sensitivity (float, 0.5 to 2; absent: 1)
// and larger interface texts (int, 0 or 1; absent: 0).
inline constexpr std::string_view kReduceMotion = "ReduceMotion";
inline constexpr std::string_view kSteerSensitivity = "SteerSensitivity";
inline constexpr std::string_view kLargeText = "LargeText";
// The designers' counters (ints; absent: 0): sessions played, and the attempts at
// each level (by the level number shown, from 1).
inline constexpr std::string_view kSessions = "Sessions";
inline std::string Attempts(int shownLevel) {
    return "Attempts_" + std::to_string(shownLevel);
}

// The last date whose daily level paid its bonus, YYYYMMDD (int; absent: 0).
inline constexpr std::string_view kDailyBonusDate = "DailyBonusDate";
// The designers' counter of tries at the daily level of a date, YYYYMMDD (int; absent: 0).
inline std::string DailyAttempts(int date) {
    return "DailyAttempts_" + std::to_string(date);
}

// The skin worn (string, a file name of assets/skins; absent: "default") and one
// flag per skin bought (int 1; absent: not owned).
inline constexpr std::string_view kSkin = "Skin";
inline std::string SkinOwned(std::string_view skinId) {
    return "SkinOwned_" + std::string(skinId);
}

// A shop entry's level (int; absent: 1): its id ("Income", "力量", "尺寸") then "Level".
inline std::string ShopLevel(std::string_view entryId) {
    return std::string(entryId) + "Level";
}

}  // namespace StoreKeys
