#pragma once
// The keys of the texts the code writes into labels (the labels of the
// templates name theirs in the assets). Every key here must be in every table
// under assets/texts; DeclareTextKeys tells --validate about them.
namespace TextKeys {

inline constexpr const char* kLevelLabel = "level.label";  // "{}": the level number shown
inline constexpr const char* kWallLevel = "wall.level";    // "{}": the wall's squeegee level
inline constexpr const char* kGroundStrength = "ground.strength";
inline constexpr const char* kGroundSize = "ground.size";
inline constexpr const char* kBucketFill = "bucket.fill";  // "{}": the whole number filled
inline constexpr const char* kGateStrength = "gate.strength";
inline constexpr const char* kGateSize = "gate.size";
inline constexpr const char* kShopMax = "shop.max";
inline constexpr const char* kSpeedOn = "cheat.speed_on";
inline constexpr const char* kSpeedOff = "cheat.speed_off";
inline constexpr const char* kSwitchOn = "settings.on";
inline constexpr const char* kSwitchOff = "settings.off";
inline constexpr const char* kSensitivityValue = "comfort.sensitivity_value";  // "{}": 0.5 .. 2
// The daily level: its label and the notes of its win (and of the last catalogue level's).
inline constexpr const char* kDailyTitle = "daily.title";
inline constexpr const char* kDailyBonus = "daily.bonus";  // "{}": the bonus paid
inline constexpr const char* kDailyClaimed = "daily.claimed";
inline constexpr const char* kDailyAllDone = "daily.all_done";
// A level that came by link: its label, and the level-complete button back to the game.
inline constexpr const char* kSharedLabel = "shared.label";
inline constexpr const char* kSharedBack = "shared.back";

// RegisterGameComponents calls it once.
void DeclareTextKeys();

}  // namespace TextKeys
