#pragma once
// Full-grown layout of one soap column for one squeegee tier.
#include <glm/glm.hpp>

#include "platform/assets/Registry.h"

struct CollectingSoap {
    glm::vec3 MidSoapScale{0.0f};    // local scale of the mid soap when fully grown
    glm::vec3 SideSoapsScale{0.0f};  // local scale of each side soap when fully grown
    glm::vec3 RightSoapPos{0.0f};    // local position of the right side soap
    glm::vec3 LeftSoapPos{0.0f};     // local position of the left side soap

    bool operator==(const CollectingSoap&) const = default;

    static void Describe(eng::Fields<CollectingSoap>& f) {
        f.Add("MidSoapScale", &CollectingSoap::MidSoapScale)
            .Add("SideSoapsScale", &CollectingSoap::SideSoapsScale)
            .Add("RightSoapPos", &CollectingSoap::RightSoapPos)
            .Add("LeftSoapPos", &CollectingSoap::LeftSoapPos);
    }
};
