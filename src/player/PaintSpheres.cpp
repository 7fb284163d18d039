/*
 * While a trigger touches an object tagged SoapGround, casts a ray down onto the ground layer and
 * lowers one vertex of the mesh it hits. The layer mask is taken from the player at start, before
 * any contact uses it.
 */
#include "player/PaintSpheres.h"

#include <glm/glm.hpp>

#include "framework/EX_GameManager.h"
#include "platform/assets/Registry.h"
#include "platform/media/MeshFilter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "player/PlayerController.h"

void PaintSpheres::OnStart() {
    EX_GameManager* gm = EX_GameManager::Instance();
    // Without a game manager or player the mask keeps its described value.
    if (gm && gm->PlayerController) _soapGroundLayer = gm->PlayerController->SoapGroundLayer;
}

void PaintSpheres::OnTriggerStay(eng::Collider& other) {
    if (other.gameObject().CompareTag("SoapGround")) MeshDeformation();
}

void PaintSpheres::MeshDeformation() {
    eng::Transform& self = transform();
    const glm::vec3 p = self.position();
    // Starts half the local height above the centre: y 0.1 with scale 0.4 gives 0.3.
    const glm::vec3 origin(p.x, p.y + 0.5f * self.localScale.y, p.z);
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, eng::Physics::Infinity,
                               _soapGroundLayer, hit))
        return;
    auto* filter = hit.gameObject ? hit.gameObject->GetComponent<eng::MeshFilter>() : nullptr;
    if (!filter) return;
    // The ground's own copy: other grounds sharing the mesh asset keep theirs.
    const eng::MeshPtr& mesh = filter->mesh();
    // The emptiness test also guards the read of vertex 0 below.
    if (!mesh || mesh->vertices.empty()) return;

    const eng::Transform& ground = *hit.transform;
    const glm::mat4 toWorld = ground.localToWorldMatrix();
    int chosen = 0;
    glm::vec3 chosenPoint = glm::vec3(toWorld * glm::vec4(mesh->vertices[0], 1.0f));
    for (int i = 0; i < int(mesh->vertices.size()); ++i) {
        // Compared in world space, so the ground's own scale does not stretch the 0.18 reach.
        const glm::vec3 w = glm::vec3(toWorld * glm::vec4(mesh->vertices[i], 1.0f));
        if (glm::distance(p, w) < 0.18f) {
            chosen = i;
            chosenPoint = w;
        }
    }
    // Each step closes a hundredth of the remaining gap: 0.1 becomes 0.098, and -0.1 is approached
    // but not passed.
    const glm::vec3 newPoint(chosenPoint.x, chosenPoint.y + (-0.1f - chosenPoint.y) * 0.01f,
                             chosenPoint.z);
    // Vertices are stored in the ground's local space, so the world point is converted back.
    mesh->vertices[chosen] = ground.InverseTransformPoint(newPoint);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->MarkChanged();
}

void PaintSpheres::Describe(eng::Fields<PaintSpheres>& f) {
    f.Add("_soapGroundLayer", &PaintSpheres::_soapGroundLayer);
}
