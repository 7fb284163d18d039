/*
 * Spawns objects from JSON templates and checks that the instances share what should be shared and
 * vanish when told to. A puff effect and a dirt patch name the same material file, so every
 * renderer made here must end up with one material object. Time moves only through Frame, which
 * lets the test place itself before and after the delayed destruction.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include "platform/assets/Template.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/PaintableTexture.h"
#include "platform/media/ParticleSystem.h"

using namespace eng;

namespace {

class MediaTemplateTest : public media_test::AssetTest {};

// A one-shot effect and a dirt patch built from templates, as the game spawns them.
TEST_F(MediaTemplateTest, InstancesShareAssetsAndCanBeDestroyed) {
    Write("materials/foam.json", R"({"shader": "Particles/Unlit", "color": [1, 1, 1, 0.5]})");
    Write("templates/puff.json", R"({"name": "Puff", "components": [
        {"type": "ParticleSystem", "main": {"duration": 1, "loop": false, "startLifetime": 0.5},
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]}},
        {"type": "ParticleSystemRenderer", "material": "materials/foam.json"}]})");
    Write("templates/dirt.json", R"({"name": "Dirt", "components": [
        {"type": "MeshFilter", "mesh": "builtin:plane"},
        {"type": "MeshRenderer", "material": "materials/foam.json"},
        {"type": "PaintableTexture", "maskWidth": 32, "maskHeight": 32, "enabled": false}]})");
    LoadContext ctx;
    TemplateRef puff = LoadTemplate("templates/puff.json", ctx);
    TemplateRef dirt = LoadTemplate("templates/dirt.json", ctx);
    ASSERT_TRUE(puff && dirt) << media_test::Joined(ctx);

    // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation.
    GameObject* a = Instantiate(puff, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
    GameObject* b = Instantiate(puff, glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    auto* psA = a->GetComponent<ParticleSystem>();
    ASSERT_TRUE(psA);
    EXPECT_TRUE(psA->isPlaying()) << "plays on creation";
    EXPECT_EQ(a->GetComponent<Renderer>()->sharedMaterial(),
              b->GetComponent<Renderer>()->sharedMaterial());
    // Unlike the raw pointers a and psA, the Ref turns false once the object is gone, so it can be
    // tested after the destruction.
    Ref<GameObject> refA(a);
    Destroy(a, 2.0f);
    Frame(0.1f);
    // The rate is 0 and the system doesn't loop, so the single burst of 12 at time 0 is all there
    // is. psA must be read now, while its object still exists.
    EXPECT_EQ(psA->emittedCount(), 12u);
    // Together with the frame above this makes 2.6 s, well past the 2 s delay, so rounding in the
    // summed steps doesn't matter.
    for (int i = 0; i < 25; ++i) Frame(0.1f);
    EXPECT_FALSE(refA);

    GameObject* patch = Instantiate(dirt);
    ASSERT_TRUE(patch);
    auto* tex = patch->GetComponent<PaintableTexture>();
    ASSERT_TRUE(tex);
    // The template switches the component off, yet its surface and mask must be set up all the
    // same.
    EXPECT_FALSE(tex->enabled());
    EXPECT_EQ(tex->LocalSurface().size, glm::vec2(10, 10)) << "the plane's bounds";
    EXPECT_EQ(tex->mask().size(), 32u * 32u);
    // Instance b was never scheduled for destruction, so its renderer can still be read here,
    // although a is gone.
    EXPECT_EQ(patch->GetComponent<MeshRenderer>()->sharedMaterial(),
              b->GetComponent<Renderer>()->sharedMaterial());
}

}  // namespace
