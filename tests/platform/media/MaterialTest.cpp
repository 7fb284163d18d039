/*
 * Checks who sees a change to a material. Renderers given one asset through SetSharedMaterial keep
 * pointing at it until material(), materials() or SetMaterial gives one of them a copy, and from
 * then on sharedMaterial() returns that copy. The later tests cover where materials come from:
 * shader lookup by name, named properties, and JSON files that LoadMaterial caches by path until
 * the engine is cleared. Load failures come back as a null pointer plus messages in the
 * LoadContext, so the tests read both.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include "platform/media/Material.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystemRenderer.h"

using namespace eng;

namespace {

// Built from zeros and ones only, so the exact vec4 comparisons below need no tolerance.
const glm::vec4 kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1);

class MaterialTest : public media_test::AssetTest {};

// Two renderers start on the same asset and only the first is touched. A copy made too late, or
// not at all, would show up as a changed colour on the asset or as a changed pointer on the second
// renderer.
TEST_F(MaterialTest, OwnCopyOnFirstUseLeavesTheSharedAssetAlone) {
    // Each case touches the renderer a different way; the asset must never change.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; all they
        // need comes in as arguments.
        void (*touch)(Renderer& r, const MaterialPtr& other);
        glm::vec4 expectedOnRenderer;
    };
    const Case cases[] = {
        {"read only shared",
         [](Renderer& r, const MaterialPtr&) { (void)r.sharedMaterial()->color(); }, kRed},
        {"write through material()",
         [](Renderer& r, const MaterialPtr&) { r.material()->SetColor(kBlue); }, kBlue},
        {"SetMaterial takes a copy",
         [](Renderer& r, const MaterialPtr& other) {
             // After SetMaterial the renderer must already hold its own copy, so the green written
             // next may not reach the material passed in. The check that other is still red covers
             // this.
             r.SetMaterial(other);
             r.material()->SetColor(glm::vec4(0, 1, 0, 1));
         },
         glm::vec4(0, 1, 0, 1)},
        {"materials() copies every slot",
         [](Renderer& r, const MaterialPtr&) { r.materials()[0]->SetColor(kBlue); }, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both materials are built anew for each case, so a colour leaked by one case can't spoil
        // or hide the result of the next.
        auto shared = std::make_shared<Material>(Shader::Find("Toon/Hybrid"));
        shared->SetColor(kRed);
        auto other = std::make_shared<Material>();
        other->SetColor(kRed);
        GameObject* a = Make("a");
        GameObject* b = Make("b");
        auto* ra = a->AddComponent<MeshRenderer>();
        auto* rb = b->AddComponent<MeshRenderer>();
        ra->SetSharedMaterial(shared);
        rb->SetSharedMaterial(shared);
        c.touch(*ra, other);
        EXPECT_EQ(shared->color(), kRed);
        EXPECT_EQ(other->color(), kRed);
        // Compares pointers, not colours: the second renderer must hold the very same object, not
        // an equal copy.
        EXPECT_EQ(rb->sharedMaterial(), shared) << "the other renderer still draws the asset";
        EXPECT_EQ(ra->sharedMaterial()->color(), c.expectedOnRenderer)
            << "sharedMaterial is what it draws";
    }
}

// Follows one renderer through the whole cycle: shared, own copy on the first material() call,
// same copy on the second, and shared again after SetSharedMaterial.
TEST_F(MaterialTest, OwnCopyIsMadeOnceAndKeepsTheProperties) {
    auto shared = std::make_shared<Material>(Shader::Find("Toon/Hybrid"));
    shared->mainTexture = "stripes";
    shared->mainTextureScale = {2, 3};
    auto* r = Make()->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    EXPECT_FALSE(r->OwnsMaterial());
    MaterialPtr own = r->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(r->material(), own);
    EXPECT_TRUE(r->OwnsMaterial());
    EXPECT_EQ(own->shader()->name, "Toon/Hybrid");
    EXPECT_EQ(own->mainTexture, "stripes");
    EXPECT_EQ(own->mainTextureScale, glm::vec2(2, 3));
    // The test never sets _ColorDim itself, so the copy must carry over what the original has from
    // being built on this shader.
    EXPECT_TRUE(own->HasColor("_ColorDim"));
    // Giving it a shared material again ends the own copy.
    r->SetSharedMaterial(shared);
    EXPECT_FALSE(r->OwnsMaterial());
    EXPECT_EQ(r->sharedMaterial(), shared);
}

// With nothing assigned, sharedMaterial() stays null and creates nothing, while material() has to
// return something writable and so makes a white material on the default shader.
TEST_F(MaterialTest, EmptyRendererGetsADefaultMaterial) {
    auto* r = Make()->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    MaterialPtr m = r->material();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader(), Shader::Default());
    EXPECT_EQ(m->color(), glm::vec4(1.0f));
}

TEST_F(MaterialTest, ShaderLookupByName) {
    EXPECT_EQ(Shader::Find("Toon/Hybrid")->name, "Toon/Hybrid");
    // Has to come before the failed lookup below, which logs an error of its own.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    // An unknown name doesn't give null: the caller gets the default shader, and the logged error
    // is the only sign that the name was wrong.
    const Shader* fallback = Shader::Find("Toon/Nope");
    EXPECT_EQ(fallback, Shader::Default());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Toon/Nope"));
    Material m(Shader::Find("Toon/Hybrid"));
    EXPECT_EQ(m.color(), glm::vec4(1.0f));
    EXPECT_FALSE(m.HasColor("_Other"));
    // A colour the material lacks reads as all zeros, alpha included, unlike the main colour,
    // which starts white. HasColor tells a missing entry from a real transparent black.
    EXPECT_EQ(m.GetColor("_Other"), glm::vec4(0.0f));
}

TEST_F(MaterialTest, NamedColoursAndFloats) {
    Material m;
    // Only growth of the version is checked, so the setters may raise it by any amount.
    const uint64_t v0 = m.version;
    m.SetColor("_ColorDim", kBlue);
    m.SetColor(kRed);
    m.SetFloat("_Glossiness", 0.25f);
    // SetColor without a name writes the entry called _Color, so both ways of naming it must
    // agree.
    EXPECT_EQ(m.GetColor("_Color"), kRed);
    EXPECT_EQ(m.GetColor("_ColorDim"), kBlue);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    EXPECT_GT(m.version, v0);
}

TEST_F(MaterialTest, LoadsFilesOncePerPath) {
    Write("materials/soap.json", R"({"shader": "Toon/Hybrid", "color": [0.2, 0.4, 0.6, 1],
        "colors": {"_ColorDim": "#102030"}, "floats": {"_Rim": 0.5}, "texture": "bubbles", "tiling": [0.95, -2]})");
    LoadContext ctx("scene.json");
    MaterialPtr a = LoadMaterial("materials/soap.json", ctx);
    MaterialPtr b = LoadMaterial("materials/soap.json", ctx);
    ASSERT_TRUE(ctx.ok()) << media_test::Joined(ctx);
    ASSERT_TRUE(a);
    // Pointer equality: the second load must hand back the cached object, not parse the file into
    // an equal one.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->shader()->name, "Toon/Hybrid");
    EXPECT_EQ(a->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    // The y component is green, the middle pair of "#102030": hex 20 is 32, and 32 / 255 is about
    // 0.125.
    EXPECT_NEAR(a->GetColor("_ColorDim").y, 32.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(a->GetFloat("_Rim"), 0.5f);
    EXPECT_EQ(a->mainTexture, "bubbles");
    EXPECT_EQ(a->mainTextureScale, glm::vec2(0.95f, -2));
    // The engine's reset drops the cache: a fresh asset afterwards.
    Engine::Get().Clear();
    LoadContext ctx2("scene.json");
    // The pointer a still keeps the old material alive, so its address can't be reused and a
    // different pointer really means a different object.
    EXPECT_NE(LoadMaterial("materials/soap.json", ctx2), a);
}

// A renderer takes either one "material" or a list of "materials", and a list entry is either a
// path or an inline object. The path must lead both renderers to the same object.
TEST_F(MaterialTest, RendererFieldsLoadSharedMaterialsByPath) {
    Write("materials/ground.json", R"({"color": [1, 0, 0]})");
    auto* r1 = Make()->AddComponent<MeshRenderer>();
    auto* r2 = Make()->AddComponent<MeshRenderer>();
    auto c1 = media_test::ReadFields(
        *r1, "MeshRenderer", nlohmann::json::parse(R"({"material": "materials/ground.json"})"));
    auto c2 = media_test::ReadFields(
        *r2, "MeshRenderer",
        nlohmann::json::parse(
            R"({"materials": ["materials/ground.json", {"shader": "Unlit/Color"}]})"));
    ASSERT_TRUE(c1.ok()) << media_test::Joined(c1);
    ASSERT_TRUE(c2.ok()) << media_test::Joined(c2);
    EXPECT_EQ(r1->sharedMaterial(), r2->sharedMaterial());
    // The file gives three numbers and kRed has alpha 1, so a missing alpha must load as 1.
    EXPECT_EQ(r1->sharedMaterial()->color(), kRed);
    ASSERT_EQ(r2->materialCount(), 2);
    EXPECT_EQ(r2->sharedMaterials()[1]->shader()->name, "Unlit/Color");
}

// Each message must help whoever edits the JSON: bad_color.json is listed twice, once for the file
// name and once for the path inside the file.
TEST_F(MaterialTest, BadMaterialFilesAreRejectedWithFileAndPath) {
    Write("materials/bad_shader.json", R"({"shader": "Toon/Missing"})");
    Write("materials/bad_color.json", R"({"colors": {"_Color": [1, "x", 0]}})");
    Write("materials/bad_key.json", R"({"colour": [1, 1, 1]})");
    Write("materials/not_json.json", R"({"color": )");
    struct Case {
        const char* path;
        const char* expect;
    };
    const Case cases[] = {
        {"materials/bad_shader.json", "unknown shader \"Toon/Missing\""},
        {"materials/bad_color.json", "materials/bad_color.json"},
        {"materials/bad_color.json", "/colors/_Color"},
        {"materials/bad_key.json", "/colour"},
        {"materials/not_json.json", "not valid JSON"},
        {"materials/missing.json", "cannot read"},
        {"../outside.json", "leaves the asset folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new context for each case keeps errors of earlier cases out of the joined text, where
        // they could satisfy the search by accident.
        LoadContext ctx("scene.json");
        EXPECT_EQ(LoadMaterial(c.path, ctx), nullptr);
        EXPECT_NE(media_test::Joined(ctx).find(c.expect), std::string::npos)
            << media_test::Joined(ctx);
    }
}

}  // namespace
