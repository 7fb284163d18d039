/*
 * Keeps one process-wide flag in a function-local static; it reads false until the setter runs.
 */
#include "platform/services/MotionPreference.h"

namespace eng::MotionPreference {

namespace {
bool& Reduced() {
    static bool reduced = false;
    return reduced;
}
}  // namespace

void SetDeviceReduced(bool reduced) {
    Reduced() = reduced;
}

bool DeviceReduced() {
    return Reduced();
}

}  // namespace eng::MotionPreference
