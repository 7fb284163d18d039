/*
 * Turns JSON templates and scenes into live objects and checks the result, or the errors when the
 * JSON is bad. The fixture starts the engine, registers the Probe component and makes a scratch
 * asset folder; a test then writes its files there, loads them and looks at the Probe that comes
 * out. Errors gather in a LoadContext instead of being thrown, so tests check it before they use
 * an object. The later tests cover path checks, validation of the whole asset folder and checkers
 * registered for a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <optional>

#include "EngineFixture.h"
#include "ScratchAssets.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Scenes.h"
#include "platform/assets/Template.h"
#include "platform/assets/Validate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

enum class Mood { Calm, Angry };

// The element type of a list field. It describes its own fields, so a reference inside a list
// element is loaded and resolved as well.
struct Entry {
    int count = 0;
    Ref<GameObject> where;
    static void Describe(Fields<Entry>& f) {
        f.Add("count", &Entry::count).Add("where", &Entry::where);
    }
};

// Has a member for the kinds of field these tests load: numbers, text, vectors, a colour, an enum,
// a list, references and a template. The strings in Describe are the keys the JSON uses, so
// changing one means changing the JSON in the tests too.
class Probe : public Component {
  public:
    float _speed = 0;
    int _lives = 0;
    bool _on = false;
    std::string _label;
    glm::vec3 _offset{0};
    glm::vec4 _color{0};
    Mood _mood = Mood::Calm;
    std::vector<Entry> _entries;
    Ref<GameObject> _target;
    Ref<Probe> _other;
    TemplateRef _spawn;
    // Written once in OnCreate, so it shows whether the reference was already resolved at that
    // moment; reading _target later could not tell.
    bool sawTargetAtCreate = false;
    int pressed = 0;
    void OnCreate() override { sawTargetAtCreate = bool(_target); }
    void Press() { ++pressed; }
    static void Describe(Fields<Probe>& f) {
        f.Add("_speed", &Probe::_speed)
            .Add("_lives", &Probe::_lives)
            .Add("_on", &Probe::_on)
            .Add("_label", &Probe::_label)
            .Add("_offset", &Probe::_offset)
            .Add("_color", &Probe::_color)
            .Add("_mood", &Probe::_mood)
            .Add("_entries", &Probe::_entries)
            .Add("_target", &Probe::_target)
            .Add("_other", &Probe::_other)
            .Add("_spawn", &Probe::_spawn)
            .Method("Press", &Probe::Press);
    }
};
}  // namespace

// The names must stay in the order of the enumerators, since nothing else here ties a text to a
// value. The unnamed namespace is closed around this because a template of eng cannot be
// specialised from inside it.
template <>
struct eng::EnumNames<Mood> {
    static constexpr const char* names[] = {"Calm", "Angry"};
};

namespace {

class LoaderTest : public EngineFixture {
  protected:
    // The base set-up comes first, and tear-down runs the other way round: the scratch folder goes
    // before the engine fixture does.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterComponent<Probe>("Probe");
        assets.emplace("assets");
        fs::create_directories(assets->root / "templates");
        fs::create_directories(assets->root / "scenes");
    }
    void TearDown() override {
        assets.reset();
        EngineFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) { assets->Write(rel, text); }
    std::vector<std::string> Validate() { return ValidateAssets(); }
    // Optional so that SetUp and TearDown decide when the folder is made and released, rather than
    // the fixture's constructor and destructor.
    std::optional<ScratchAssets> assets;
};

// Loads one template that sets the fields of Probe, then checks that a second instance gets its
// own objects and that a method can be called by its name.
TEST_F(LoaderTest, FillsEveryKindOfFieldAndResolvesReferencesBeforeCreation) {
    // The child carries a Probe of its own because "_other" refers to a component, not just an
    // object. It is inactive to show that references reach inactive objects too.
    Write("templates/thing.json", R"({
      "name": "Thing", "tag": "Money", "layer": 3, "position": [1, 2, 3],
      "components": [{ "type": "Probe", "_speed": 2.5, "_lives": 3, "_on": true, "_label": "关卡 ",
                       "_offset": [1, 0, -1], "_color": "#FF000080", "_mood": "Angry",
                       "_entries": [{ "count": 2, "where": "Child" }],
                       "_target": "Child", "_other": "Child", "_spawn": "templates/other.json" }],
      "children": [{ "name": "Child", "active": false, "components": [{ "type": "Probe" }] }]
    })");
    Write("templates/other.json", R"({ "name": "Other" })");
    LoadContext ctx;
    TemplateRef tpl = LoadTemplate("templates/thing.json", ctx);
    GameObject* go = Instantiate(tpl, nullptr, ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    Probe* p = go->GetComponent<Probe>();
    EXPECT_EQ(go->tag, "Money");
    EXPECT_EQ(go->layer, 3);
    EXPECT_EQ(go->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p->_speed, 2.5f);
    EXPECT_EQ(p->_lives, 3);
    EXPECT_TRUE(p->_on);
    EXPECT_EQ(p->_label, "关卡 ");
    // The last two hex digits of the colour are its alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(p->_color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(p->_mood, Mood::Angry);
    ASSERT_EQ(p->_entries.size(), 1u);
    EXPECT_EQ(p->_entries[0].where.Get(), &go->transform().Find("Child")->gameObject());
    EXPECT_EQ(p->_entries[0].count, 2);
    EXPECT_EQ(p->_target.Get()->name, "Child");
    EXPECT_FALSE(p->_target->activeSelf());
    EXPECT_NE(p->_other.Get(), nullptr);
    ASSERT_TRUE(p->_spawn);
    EXPECT_TRUE(p->sawTargetAtCreate);
    // Each instance is a fresh copy.
    GameObject* second = Instantiate(tpl);
    EXPECT_NE(second, go);
    // The copy's reference leads to the copy's own child. Were references shared through the
    // template, the parent here would be the first instance.
    EXPECT_EQ(second->GetComponent<Probe>()->_target->transform().parent(), &second->transform());
    // Operations are callable by name.
    auto* type = Registry::Get().Find("Probe");
    // Methods are called with the object and a text argument; Press takes no argument, so the text
    // is empty.
    type->methods.at("Press")(*p, "");
    EXPECT_EQ(p->pressed, 1);
}

// Builds a row from two uses of one coin template. The first use changes its name, position and
// fields, and the coin's own child must still come along.
TEST_F(LoaderTest, NestedTemplatesWithOverrides) {
    Write("templates/coin.json",
          R"({ "name": "Coin", "components": [{ "type": "Probe", "_lives": 1 }],
                                      "children": [{ "name": "Shine" }] })");
    // In "overrides", "." is the root of the nested template. "Coin B" is not inside Coin A but
    // beside it, so an overriding reference has to be looked up in the row, not in the coin.
    Write("templates/row.json", R"({ "name": "Row", "children": [
        { "template": "templates/coin.json", "name": "Coin A", "position": [0, 0, 5],
          "overrides": { ".": { "Probe": { "_lives": 7, "_target": "Coin B" } } } },
        { "template": "templates/coin.json", "name": "Coin B" } ] })");
    LoadContext ctx;
    GameObject* row = Instantiate(LoadTemplate("templates/row.json", ctx), nullptr, ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    Probe* a = row->transform().Find("Coin A")->gameObject().GetComponent<Probe>();
    // The override's 7 replaces the 1 written in coin.json.
    EXPECT_EQ(a->_lives, 7);
    EXPECT_EQ(a->_target->name, "Coin B");
    EXPECT_EQ(row->transform().Find("Coin A/Shine")->gameObject().name, "Shine");
    EXPECT_FLOAT_EQ(a->transform().localPosition.z, 5.0f);
}

TEST_F(LoaderTest, FieldsNamedLikeNodeKeysGoInAFieldsObject) {
    // "_lives" is given twice on purpose: the 4 in "fields" wins over the 1 beside it.
    Write(
        "templates/f.json",
        R"({ "components": [{ "type": "Probe", "_lives": 1, "fields": { "_label": "x", "_lives": 4 } }] })");
    LoadContext ctx;
    GameObject* go = Instantiate(LoadTemplate("templates/f.json", ctx), nullptr, ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    EXPECT_EQ(go->GetComponent<Probe>()->_label, "x");
    EXPECT_EQ(go->GetComponent<Probe>()->_lives, 4);
}

TEST_F(LoaderTest, ATemplateAFieldNamesIsParsedWhenFirstBuilt) {
    Write("templates/thing.json",
          R"({ "components": [{ "type": "Probe", "_spawn": "templates/later.json" }] })");
    // Cut off on purpose: loading thing.json must succeed without reading this file.
    Write("templates/later.json", R"({ "name": )");
    LoadContext ctx;
    GameObject* go = Instantiate(LoadTemplate("templates/thing.json", ctx), nullptr, ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    const TemplateRef spawn = go->GetComponent<Probe>()->_spawn;
    ASSERT_TRUE(spawn);
    // The reference is set, but it has no root until the template is parsed.
    EXPECT_EQ(spawn->root, nullptr);
    // Built, it is read: here it is broken, so nothing is made and the error names the file.
    EXPECT_EQ(Instantiate(spawn, nullptr, ctx), nullptr);
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_NE(ctx.errors()[0].find("templates/later.json: /: not valid JSON"), std::string::npos)
        << ctx.errors()[0];
    // The same reference is built again after the file is mended, so a failed read must not be
    // remembered. The new context is needed because the old one still holds its error.
    Write("templates/later.json", R"({ "name": "Later" })");
    LoadContext again;
    GameObject* later = Instantiate(spawn, nullptr, again);
    ASSERT_TRUE(again.ok()) << again.errors().front();
    EXPECT_EQ(later->name, "Later");
}

struct BadCase {
    const char* what;
    const char* text;
    const char* expected;  // part of the single error
};

// Runs the same test body once per row of the table below, on top of the LoaderTest fixture.
class LoaderErrors : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

// An object with children nested `levels` deep.
const char* Nested(int levels) {
    // The rows keep bare pointers to these texts, so the texts must live until the tests run and
    // must not move. A list leaves its elements in place as it grows, where a vector could move
    // them. Being static inside the function, it is ready when the table is built at start-up.
    static std::list<std::string> texts;
    std::string& text = texts.emplace_back();
    // Nested(1) gives { "children": [{}] }, so the number counts the objects around the innermost
    // one.
    for (int i = 0; i < levels; ++i) text += R"({ "children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "] }";
    return text.c_str();
}

TEST_P(LoaderErrors, OneClearErrorNamingFileAndPath) {
    const BadCase c = GetParam();
    Write("templates/bad.json", c.text);
    // These two templates include each other. They are written for every row, but only the cycle
    // row refers to them.
    Write("templates/loop_a.json", R"({ "children": [{ "template": "templates/loop_b.json" }] })");
    Write("templates/loop_b.json", R"({ "children": [{ "template": "templates/loop_a.json" }] })");
    LoadContext ctx;
    TemplateRef tpl = LoadTemplate("templates/bad.json", ctx);
    // Some faults already stop the load and leave no template to validate. Whichever step finds
    // the fault, the total must be one error, so the second step must not report it again.
    if (tpl) ValidateTemplate(tpl, ctx);
    ASSERT_EQ(ctx.errors().size(), 1u) << c.what;
    EXPECT_NE(ctx.errors()[0].find(c.expected), std::string::npos) << ctx.errors()[0];
    EXPECT_NE(ctx.errors()[0].find("templates/"), std::string::npos) << ctx.errors()[0];
    EXPECT_EQ(Engine::Get().AllObjects().size(), 0u) << "validation leaves nothing behind";
}

// Each row holds a single fault, and its last text must occur in the error. The two deep rows
// differ: 300 levels must be refused by the limit of 256, while for 15000 the row asks for an
// error with a nested path, where unbounded recursion could run out of stack.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadCase{"bad json", R"({ "name": )", "not valid JSON"},
        BadCase{"wrong type", R"({ "components": [{ "type": "Probe", "_speed": "fast" }] })",
                "/components/0/_speed: expected a number"},
        BadCase{"unknown field", R"({ "components": [{ "type": "Probe", "_sped": 1 }] })",
                "unknown field \"_sped\""},
        BadCase{"unknown component", R"({ "components": [{ "type": "Nope" }] })",
                "unknown component type \"Nope\""},
        BadCase{"unknown key", R"({ "nmae": "x" })", "unknown key \"nmae\""},
        BadCase{"dangling reference",
                R"({ "components": [{ "type": "Probe", "_target": "Missing" }] })",
                "/components/0/_target: no object at path \"Missing\""},
        BadCase{"component of the wrong type",
                R"({ "components": [{ "type": "Probe", "_other": "C" }],
                 "children": [{ "name": "C" }] })",
                "has no component"},
        BadCase{"template cycle", R"({ "children": [{ "template": "templates/loop_a.json" }] })",
                "reference cycle"},
        BadCase{"path leaving the root",
                R"({ "components": [{ "type": "Probe", "_spawn": "../etc/passwd" }] })",
                "leaves the asset folder"},
        BadCase{"absolute path",
                R"({ "components": [{ "type": "Probe", "_spawn": "/etc/passwd" }] })",
                "must be relative"},
        BadCase{"missing template",
                R"({ "components": [{ "type": "Probe", "_spawn": "templates/none.json" }] })",
                "cannot read asset"},
        BadCase{"bad enum", R"({ "components": [{ "type": "Probe", "_mood": "Sleepy" }] })",
                "unknown value"},
        BadCase{"layer out of range", R"({ "layer": 40 })", "layer must be 0..31"},
        BadCase{"not an object", R"([1, 2])", "must be a JSON object"},
        BadCase{"nested without end", Nested(15000),
                ": /children/0/children/0/children/0/children/0/children/0/children/0/"},
        BadCase{"nested too deep", Nested(300), "objects nested deeper than 256 levels"}));

TEST_F(LoaderTest, SymlinksMayPointWithinTheAssetFolderButNotOutOfIt) {
    ScratchAssets outside("outside");  // made after: the root goes back to ours below
    outside.Write("secret.json", "{}");
    AssetDatabase& db = AssetDatabase::Get();
    // Has to come after the second ScratchAssets, or the paths below would be checked against the
    // wrong folder.
    db.SetRoot(assets->root.string());
    Write("templates/real.json", "{}");
    fs::create_symlink(assets->root / "templates/real.json", assets->root / "templates/alias.json");
    // One link leads to a file outside and the next to a whole folder outside, so a link must be
    // noticed in the middle of a path as well as at its end.
    fs::create_symlink(outside.root / "secret.json", assets->root / "templates/secret.json");
    fs::create_symlink(outside.root, assets->root / "elsewhere");
    // The two results are separate: `ok` is whether the path may be used, `file` whether there is
    // a file. A missing file has an allowed path, so it is true and then false. A path with ".."
    // is refused even when it would end up inside the root.
    struct Case {
        const char* path;
        bool ok;
        bool file;
    };
    for (const Case& c :
         {Case{"templates/real.json", true, true}, Case{"templates/alias.json", true, true},
          Case{"templates/missing.json", true, false}, Case{"templates/secret.json", false, false},
          Case{"elsewhere/secret.json", false, false},
          Case{"templates/../templates/real.json", false, false}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(db.CheckPath(c.path).empty(), c.ok) << db.CheckPath(c.path);
        EXPECT_EQ(db.IsFile(c.path), c.file);
    }
}

TEST_F(LoaderTest, ScenesFromTheBuildListAndValidateCommand) {
    Write("build.json", R"({ "scenes": ["scenes/a.json"] })");
    // Manager refers to "Player/Hand", which is under another root object of the scene, so the
    // path must be looked up from the scene's roots.
    Write(
        "scenes/a.json",
        R"({ "objects": [ { "name": "Manager", "components": [{ "type": "Probe", "_target": "Player/Hand" }] },
                                             { "name": "Player", "children": [{ "name": "Hand" }] } ] })");
    Write("templates/broken.json", R"({ "components": [{ "type": "Probe", "_lives": 1.5 }] })");
    // Each use of a broken template meets its fault again: it is said once.
    Write("templates/user.json",
          R"({ "children": [ { "template": "templates/broken.json" },
                             { "template": "templates/broken.json" } ] })");
    auto errors = Validate();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("templates/broken.json: /components/0/_lives: expected an integer"),
              std::string::npos)
        << errors[0];
    // Three meetings: once for broken.json itself and twice through the two children in user.json.
    EXPECT_NE(errors[0].find("(met 3 times)"), std::string::npos) << errors[0];
    LoadContext ctx;
    // The build list must be installed first, since the scene is then loaded by its index in that
    // list.
    ASSERT_TRUE(InstallBuildList(ctx));
    ASSERT_TRUE(Engine::Get().LoadSceneNow(0));
    Probe* p = Engine::Get().FindFirstActive<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_target->name, "Hand");
}

// Registers a checker for a folder and another for a folder inside it, and expects a file to go to
// the nearer one only.
TEST_F(LoaderTest, TheDeepestRegisteredFolderChecksAFile) {
    std::vector<std::string> seen;
    RegisterAssetValidator(
        "probes", [&](const std::string& path, LoadContext&) { seen.push_back("probes " + path); });
    RegisterAssetValidator("probes/src", [&](const std::string& path, LoadContext& ctx) {
        seen.push_back("src " + path);
        ctx.FailAt(path, "/", "checked as a source");
    });
    // A valid build list and scene, so that the only errors are those the checkers make.
    Write("build.json", R"({ "scenes": ["scenes/a.json"] })");
    Write("scenes/a.json", R"({ "objects": [] })");
    Write("probes/a.json", "{}");
    Write("probes/src/b.json", "{}");
    Write("probes/src/deeper/c.json", "{}");
    const auto errors = Validate();
    // Checkers outlive this test: leave ones that accept anything.
    RegisterAssetValidator("probes", [](const std::string&, LoadContext&) {});
    // The first checkers hold a reference to `seen`, a local of this test, so both must be
    // replaced before it returns.
    RegisterAssetValidator("probes/src", [](const std::string&, LoadContext&) {});
    // Three files, three calls: the "probes" checker does not also run on files under
    // "probes/src", and deeper/c.json falls to "probes/src" because its own folder has no checker.
    EXPECT_EQ(seen, (std::vector<std::string>{"probes probes/a.json", "src probes/src/b.json",
                                              "src probes/src/deeper/c.json"}));
    // One for each of the two files under "probes/src"; a.json passes.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "probes/src/b.json: /: checked as a source");
}

}  // namespace
