#pragma once
// Orders a list of components by the straight-line distance of their objects
// from a point, nearest first (the order of equal distances is not defined).
// References to destroyed components go to the end.
#include <algorithm>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

template <class T>
void SortNearestFirst(std::vector<eng::Ref<T>>& list, const glm::vec3& from) {
    auto distance = [&from](const eng::Ref<T>& r) {
        T* c = r.Get();
        return c ? glm::distance(from, c->transform().position())
                 : std::numeric_limits<float>::infinity();
    };
    std::sort(list.begin(), list.end(), [&distance](const eng::Ref<T>& a, const eng::Ref<T>& b) {
        return distance(a) < distance(b);
    });
}
