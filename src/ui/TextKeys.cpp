/*
 * Hands the code's text keys to TextTable in one call; a key added to the header must be added
 * here too.
 */
#include "ui/TextKeys.h"

#include "platform/ui/TextTable.h"

namespace TextKeys {

void DeclareTextKeys() {
    eng::TextTable::DeclareCodeKeys(
        {kLevelLabel, kWallLevel, kGroundStrength, kGroundSize, kBucketFill, kGateStrength,
         kGateSize, kShopMax, kSpeedOn, kSpeedOff, kSwitchOn, kSwitchOff, kDailyTitle, kDailyBonus,
         kDailyClaimed, kDailyAllDone, kSensitivityValue, kSharedLabel, kSharedBack});
}

}  // namespace TextKeys
