// Heavy headers nearly every file includes (through the asset registry and the
// engine core), compiled once per target to keep cold builds short.
#pragma once
#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
