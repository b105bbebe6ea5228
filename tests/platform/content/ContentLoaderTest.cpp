/*
 * Runs a content loader against a temporary folder of JSON files and checks either its one-line
 * error or the objects and assets it builds. The fixture writes files by relative path, loads the
 * folder into an engine, and then boots a scene or looks up templates and assets by name. Two
 * small component types and two asset types serve as load targets: one component has a field for
 * each value kind and records what it saw in OnCreate, so the tests can tell whether references
 * and overrides were in place by then. Files have to be written before the load, and the load has
 * to succeed before a scene is booted.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

// An asset with nothing but a name, which is enough to tell which entry a reference resolved to.
// Prepare registers the entries under the same type name as AssetTypeName.
struct TestSprite {
    static constexpr const char* AssetTypeName = "TestSprite";
    std::string Name;
};

// A data kind like a wave script: nested records, a template, an asset, defaults.
struct TestWaves {
    // This string matches both the folder name under data/ and the kind name that SetUp registers,
    // so data/TestWaves/Easy.json reaches ParseTestWaves.
    static constexpr const char* AssetTypeName = "TestWaves";
    struct Wave {
        std::string Name;
        // ParseTestWaves passes the same defaults (1, 10, true) to its getters and overwrites
        // these. Keep the two sets equal, or a Wave built by hand will differ from one parsed out
        // of an empty record.
        float Every = 1;
        int Seconds = 10;
        bool Active = true;
        ObjectHandle Enemy;
    };
    std::string Title;
    Color Tint;
    Vec2 Area;
    std::vector<std::string> Tags;
    AssetRef<TestSprite> Icon;
    std::vector<Wave> Waves;
    float Scale = 1;
};

// Target for component references. Hits also works as a marker of which file had the last word: 1
// comes from the Enemy template, 5 from Pack's override, and 4 or 7 from a scene.
struct ContentTarget : Component {
    int Hits = 0;
    static void DeclareFields(FieldList<ContentTarget>& f) { f.Add("Hits", &ContentTarget::Hits); }
};
BH_REGISTER_COMPONENT(ContentTarget);

// The order has to match the name list given to AddEnum in ContentProbe, where "Calm" comes first
// and "Angry" second.
enum class Mood { Calm, Angry };

// One field of every kind, and a record of what OnCreate saw.
struct ContentProbe : Component {
    bool Flag = false;
    int Count = 0;
    float Speed = 0;
    std::string Label;
    Vec2 Offset;
    Vec3 Spot;
    Color Tint;
    std::vector<std::string> Words;
    std::vector<Vec2> Points;
    Mood Temper = Mood::Calm;
    ObjectHandle Other;
    ObjectHandle Prefab;
    std::vector<ObjectHandle> Many;
    Ref<ContentTarget> Target;
    AssetRef<TestSprite> Sprite;
    std::vector<AssetRef<TestSprite>> Sprites;
    AssetRef<TestWaves> Script;

    // These three are left out of DeclareFields, so content cannot set them. They change when
    // OnCreate runs and are how the tests observe its timing.
    int Creates = 0;
    bool TargetAtCreate = false;
    float SpeedAtCreate = 0;
    // Takes a snapshot at the moment of creation. Reading Target or Speed later would not show
    // whether they were filled before or after this call.
    void OnCreate() override {
        ++Creates;
        TargetAtCreate = Target.Get() != nullptr;
        SpeedAtCreate = Speed;
    }
    // The strings are the keys used in the JSON and also appear in error messages, as in
    // "ContentProbe.Speed". A key that is not listed here is reported as an unknown field.
    static void DeclareFields(FieldList<ContentProbe>& f) {
        f.Add("Flag", &ContentProbe::Flag)
            .Add("Count", &ContentProbe::Count)
            .Add("Speed", &ContentProbe::Speed)
            .Add("Label", &ContentProbe::Label)
            .Add("Offset", &ContentProbe::Offset)
            .Add("Spot", &ContentProbe::Spot)
            .Add("Tint", &ContentProbe::Tint)
            .Add("Words", &ContentProbe::Words)
            .Add("Points", &ContentProbe::Points)
            .AddEnum("Temper", &ContentProbe::Temper, {"Calm", "Angry"})
            .Add("Other", &ContentProbe::Other)
            .Add("Prefab", &ContentProbe::Prefab)
            .Add("Many", &ContentProbe::Many)
            .Add("Target", &ContentProbe::Target)
            .Add("Sprite", &ContentProbe::Sprite)
            .Add("Sprites", &ContentProbe::Sprites)
            .Add("Script", &ContentProbe::Script);
    }
};
BH_REGISTER_COMPONENT(ContentProbe);

// Turns the root node of one data file into a TestWaves. Each getter names its key, and a missing
// key yields the given default or an empty value, so "{}" is a valid file. Keys that no getter
// asks for, such as "Sped", are expected to end in an unknown field error.
TestWaves ParseTestWaves(const ContentNode& root) {
    TestWaves w;
    w.Title = root.GetString("Title");
    w.Tint = root.GetColor("Tint");
    // Easy.json leaves Area out and the round-trip test expects (5, 5), so this default must
    // differ from a plain zero vector to prove that it was used.
    w.Area = root.GetVec2("Area", {5, 5});
    w.Tags = root.GetStringList("Tags");
    w.Icon = root.GetAsset<TestSprite>("Icon");
    // Reads a nested record without checking that it exists: with no "Scaling" object the chained
    // GetFloat still falls back to 1, as the Empty.json check shows. With {"Hp": 2} Scale becomes
    // 2.
    w.Scale = root.GetObject("Scaling").GetFloat("Hp", 1);
    for (const ContentNode& n : root.GetList("Waves")) {
        TestWaves::Wave wave;
        wave.Name = n.GetString("Name");
        wave.Every = n.GetFloat("Every", 1);
        wave.Seconds = n.GetInt("Seconds", 10);
        wave.Active = n.GetBool("Active", true);
        // Here the template is named by a plain string, while a component field uses {"template":
        // "Enemy"}. Without the key the handle stays empty.
        wave.Enemy = n.GetTemplate("Enemy");
        // A rule of this data kind that the value type alone cannot express. Failing on n instead
        // of root puts the wave's position in the message: Every 0 in the first wave of Easy.json
        // gives "Easy/Waves[0]: Every: must be above 0".
        if (wave.Every <= 0) n.Fail("Every", "must be above 0");
        w.Waves.push_back(wave);
    }
    return w;
}

// The smallest layer file the tests need. Scenes and templates here may name just these three
// layers, and Hero and Enemy are declared to meet.
const char* const kLayers = R"({"layers": ["Default", "Hero", "Enemy"], "meets": [["Hero", "Enemy"]]})";

// Paths inside a template start at its own root: "Body" is the child and "." the root itself. The
// values are picked to be told apart from overrides: Speed 2, Hits 1, two sprites, and a root that
// is inactive.
const char* const kEnemyTemplate = R"({
  "name": "Enemy", "tag": "Foe", "layer": "Enemy", "active": false,
  "components": [{"type": "ContentProbe", "Speed": 2, "Target": {"path": "Body", "component": "ContentTarget"},
                  "Other": {"path": "."}, "Sprites": ["hero", "slime"]}],
  "children": [{"name": "Body", "position": [0, 1], "components": [{"type": "ContentTarget", "Hits": 1}]}]
})";

class ContentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests within one process share the path, which is why SetUp empties it first.
        mDir = (fs::temp_directory_path() / ("brackenholt-content-" + std::to_string(::getpid()))).string();
        ResetDir();
        Prepare(mEngine);
        // The parser belongs to the loader and not to the engine, so the broken content test can
        // reuse mLoader with a new Engine for each case.
        mLoader.AddDataKind("TestWaves", DataKindRegistry::ParserFor<TestWaves>(&ParseTestWaves));
    }
    void TearDown() override { fs::remove_all(mDir); }

    // Leaves a folder holding nothing but a valid layers.json. That file is written each time
    // because a load without it fails, which would hide the error a test is after.
    void ResetDir() {
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        Write("layers.json", kLayers);
    }
    // Gives an engine what the content refers to but does not define: the folder and the two
    // sprites. It takes the engine as a parameter because the broken content test prepares a new
    // one per case. The sprite names are lower case, so "HERO" or "Slime" in a file also tests
    // lookup that ignores case.
    void Prepare(Engine& engine) {
        engine.SetContentDir(mDir);
        for (const char* name : {"hero", "slime"})
            engine.Assets().Put("TestSprite", name, std::make_shared<const TestSprite>(TestSprite{name}));
    }

    // Takes a path relative to the content folder, creates missing parent folders and replaces an
    // existing file.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = fs::path(mDir) / rel;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a load can read the file.
        std::ofstream(p) << text;
    }
    ContentLoadResult Load() { return mLoader.LoadAll(mEngine); }
    World& W() { return mEngine.GetWorld(); }

    std::string mDir;
    Engine mEngine;
    ContentLoader mLoader;
};

// One faulty folder and the exact message it must produce. Files maps a relative path to its text
// and is laid over the default layers.json. Texts beginning with "<folder>", "<link:" or "<bytes:"
// ask the test loop for something other than a file with that text.
struct BrokenCase {
    const char* What;
    std::map<std::string, std::string> Files;
    const char* Message;  // "{d}" stands for the content folder
};

// Wraps component JSON in a scene with a single root object called Hero. That is why the expected
// messages carry "Hero:" after the file and why paths in these cases begin with "Hero".
std::string Scene(const std::string& components) {
    return R"({"objects": [{"name": "Hero", "components": [)" + components + "]}]}";
}

// Compares the whole error text, so the wording, the order of its parts and the quoting are all
// under test. A change to a message in the loader needs the same change here.
TEST_F(ContentLoaderTest, BrokenContentStopsWithOneLineNamingFilePathAndField) {
    // A message reads file, then object path, then field, then reason. An unknown component is
    // named by index, "components[0]", as it has no valid type to show; a known one by type and
    // field, "ContentProbe.Count". Names inside a template start with the template: in the cycle
    // case the fault lies at "B/Inner/A", the place where B asks for A again, and the chain "A ->
    // B -> A" follows.
    const BrokenCase cases[] = {
        {"unknown component",
         {{"scenes/S.json", Scene(R"({"type": "NoSuchThing"})")}},
         "{d}/scenes/S.json: Hero: components[0]: unknown component type \"NoSuchThing\""},
        {"unknown field",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Cont": 1})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Cont: unknown field"},
        {"wrong type",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Speed": "fast"})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Speed: expected float, got \"fast\""},
        {"int not whole",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Count": 2.5})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Count: expected int (a whole number), got 2.5"},
        {"vector arity",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Offset": [1, 2, 3]})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Offset: expected vector2 [x, y], got [1,2,3]"},
        {"bad colour",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Tint": "#12345"})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Tint: expected colour [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\", "
         "got \"#12345\""},
        {"unknown enum name",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Temper": "Sad"})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Temper: expected one of \"Calm\", \"Angry\", got \"Sad\""},
        {"unresolved path",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Other": {"path": "Hero/Nope"}})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Other: no object at path \"Hero/Nope\""},
        {"component missing on the path",
         {{"scenes/S.json",
           Scene(R"({"type": "ContentProbe", "Target": {"path": "Hero", "component": "ContentTarget"}})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Target: no ContentTarget on \"Hero\""},
        {"component of the wrong type",
         {{"scenes/S.json",
           Scene(R"({"type": "ContentProbe", "Target": {"path": "Hero", "component": "ContentProbe"}})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Target: a ContentProbe does not fit a reference to ContentTarget"},
        {"unknown template in a field",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Prefab": {"template": "Ghost"}})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Prefab: unknown template \"Ghost\""},
        {"unknown template instance",
         {{"scenes/S.json", R"({"objects": [{"template": "Ghost", "name": "Boo"}]})"}},
         "{d}/scenes/S.json: Boo: template: unknown template \"Ghost\""},
        {"unknown asset",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Sprites": ["hero", "nope"]})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Sprites: unknown TestSprite \"nope\""},
        {"malformed JSON",
         {{"scenes/S.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
         "{d}/scenes/S.json: line 2, column 16: malformed JSON: syntax error while parsing object key - unexpected "
         "'}'; expected string literal"},
        {"unknown layer",
         {{"scenes/S.json", R"({"objects": [{"name": "Hero", "layer": "Nowhere"}]})"}},
         "{d}/scenes/S.json: Hero: layer: unknown layer \"Nowhere\""},
        {"unknown object property",
         {{"scenes/S.json", R"({"objects": [{"name": "Hero", "colour": 1}]})"}},
         "{d}/scenes/S.json: Hero: colour: unknown property"},
        {"template cycle",
         {{"templates/A.json", R"({"children": [{"template": "B"}]})"},
          {"templates/B.json", R"({"children": [{"name": "Inner", "children": [{"template": "A"}]}]})"}},
         "{d}/templates/B.json: B/Inner/A: template: cyclic template reference A -> B -> A"},
        {"override of a missing child",
         {{"templates/Enemy.json", kEnemyTemplate},
          {"scenes/S.json", R"({"objects": [{"template": "Enemy", "set": {"Nope": {}}}]})"}},
         "{d}/scenes/S.json: Enemy: set: no object at \"Nope\" in template \"Enemy\""},
        {"override of a wrong value",
         {{"templates/Enemy.json", kEnemyTemplate},
          {"scenes/S.json",
           R"({"objects": [{"template": "Enemy", "set": {"Body": {"ContentTarget": {"Hits": "x"}}}}]})"}},
         "{d}/scenes/S.json: Enemy/Body: ContentTarget.Hits: expected int (a whole number), got \"x\""},
        {"unknown layer in the matrix",
         {{"layers.json", R"({"layers": ["Hero"], "meets": [["Hero", "Heroo"]]})"}},
         "{d}/layers.json: meets[0]: unknown layer \"Heroo\""},
        {"missing layers file", {{"layers.json", ""}}, "{d}/layers.json: cannot open the file"},  // "" removes it
        {"layers file that is a folder", {{"layers.json", "<folder>"}}, "{d}/layers.json: is a folder, not a file"},
        {"layers file that links to a device",
         {{"layers.json", "<link:/dev/zero>"}},
         "{d}/layers.json: is a device, not a file"},
        {"content file past its size",
         {{"scenes/S.json", "<bytes:16777217>"}},
         "{d}/scenes/S.json: is larger than 16 MB, the most a file of its kind may be"},
        {"float past the float range",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Speed": 1e39})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Speed: must be from -1000000 to 1000000, got 1e+39"},
        {"float far past any arena",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Offset": [0, -1e300]})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Offset: must be from -1000000 to 1000000, got -1e+300"},
        {"colour part above 1",
         {{"scenes/S.json", Scene(R"({"type": "ContentProbe", "Tint": [0.5, 2, 0, 1]})")}},
         "{d}/scenes/S.json: Hero: ContentProbe.Tint: must be from 0 to 1, got 2"},
        {"collider radius past its declared range",
         {{"scenes/S.json", Scene(R"({"type": "CircleCollider2D", "Radius": 1e30})")}},
         "{d}/scenes/S.json: Hero: CircleCollider2D.Radius: must be from 0 to 1000, got 1e+30"},
        {"negative box size",
         {{"scenes/S.json", Scene(R"({"type": "BoxCollider2D", "Size": [1, -2]})")}},
         "{d}/scenes/S.json: Hero: BoxCollider2D.Size: must be from 0 to 1000, got -2"},
        {"object scale past its range",
         {{"scenes/S.json", R"({"objects": [{"name": "Hero", "scale": [1e4, 1]}]})"}},
         "{d}/scenes/S.json: Hero: scale: must be from -1000 to 1000, got 10000.0"},
        {"position far off",
         {{"scenes/S.json", R"({"objects": [{"name": "Hero", "position": [1e30, 0]}]})"}},
         "{d}/scenes/S.json: Hero: position: must be from -1000000 to 1000000, got 1e+30"},
        {"unknown field in a data file",
         {{"data/TestWaves/Easy.json", R"({"Waves": [{"Every": 2}, {"Sped": 1}]})"}},
         "{d}/data/TestWaves/Easy.json: Easy/Waves[1]: Sped: unknown field"},
        {"a line break in a name stays on the one line",
         {{"data/TestWaves/Easy.json", R"({"Waves": [{"Every": 2}, {"Sp\ned": 1}]})"}},
         "{d}/data/TestWaves/Easy.json: Easy/Waves[1]: Sp\\ned: unknown field"},
        {"data check of the parser",
         {{"data/TestWaves/Easy.json", R"({"Waves": [{"Every": 0}]})"}},
         "{d}/data/TestWaves/Easy.json: Easy/Waves[0]: Every: must be above 0"},
        {"unregistered data kind", {{"data/Nope/X.json", "{}"}}, "{d}/data/Nope: no data kind \"Nope\" is registered"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears away the files of the case before, so that a leftover broken file cannot supply
        // the error for this one.
        ResetDir();
        for (const auto& [rel, text] : c.Files) {
            const fs::path at = fs::path(mDir) / rel;
            // The parent has to exist before any branch below, since creating a symlink does not
            // create folders.
            fs::create_directories(at.parent_path());
            // ResetDir has already written layers.json, and neither a folder nor a symlink can be
            // created over an existing file. Removing a path that does not exist is no error, so
            // this also works for new files.
            if (!text.empty() && text[0] == '<') fs::remove(at);
            // Picks what to create from the text. For "<link:/dev/zero>", 16 characters long,
            // substr(6, 9) drops the 6 character prefix and the closing bracket and leaves
            // "/dev/zero". For "<bytes:16777217>" stoul stops at the bracket, and the file gets
            // that many spaces, one byte more than 16 * 1024 * 1024.
            if (text.empty()) fs::remove(at);
            else if (text == "<folder>") fs::create_directories(at);
            else if (text.rfind("<link:", 0) == 0) fs::create_symlink(text.substr(6, text.size() - 7), at);
            else if (text.rfind("<bytes:", 0) == 0) Write(rel, std::string(std::stoul(text.substr(7)), ' '));
            else Write(rel, text);
        }
        // A new engine per case, so nothing loaded earlier can satisfy a reference that this case
        // expects to be unknown.
        Engine engine;
        Prepare(engine);
        ContentLoadResult result = mLoader.LoadAll(engine);
        std::string expected = c.Message;
        // Each message in the table must contain "{d}": without it find returns npos and replace
        // throws std::out_of_range.
        expected.replace(expected.find("{d}"), 3, mDir);
        EXPECT_EQ(result.Error, expected);
    }
}

// Covers the path from scene file to live objects for each kind of field. Hero refers to its own
// child and to Camera, which comes later in the file, so references cannot be resolved while
// objects are read one by one.
TEST_F(ContentLoaderTest, SceneReferencesResolveBeforeAnyOnCreate) {
    Write("templates/Enemy.json", kEnemyTemplate);
    // Several values test a conversion: Count 3.0 is accepted as the int 3, two-part vectors are
    // widened for 3D fields, and "HERO" finds the sprite "hero". The null inside Many is a valid
    // entry.
    Write("scenes/S.json", R"({"objects": [
      {"name": "Hero", "tag": "Player", "layer": "Hero", "position": [1, 2], "rotation": 90, "scale": [2, 3],
       "components": [{"type": "ContentProbe", "Flag": true, "Count": 3.0, "Speed": 1.5, "Label": "hi",
                       "Offset": [1, 2], "Spot": [4, 5], "Tint": "#FF000080", "Words": ["a", "b"],
                       "Points": [[0, 0], [1, 2]], "Temper": "Angry",
                       "Target": {"path": "Hero/Body", "component": "ContentTarget"},
                       "Other": {"path": "Camera"}, "Many": [{"path": "Hero/Body"}, null, {"template": "Enemy"}],
                       "Prefab": {"template": "Enemy"}, "Sprite": "HERO", "Sprites": ["slime"]}],
       "children": [{"name": "Body", "active": false, "components": [{"type": "ContentTarget", "Hits": 4}]}]},
      {"name": "Camera", "position": [0, 0, -10]}
    ]})");
    ASSERT_EQ(Load().Error, "");
    mEngine.Boot("S");

    auto probes = W().FindAll<ContentProbe>();
    // The Enemy template carries a ContentProbe too, so a count of one also shows that its
    // prototype is not found.
    ASSERT_EQ(probes.size(), 1u);
    ContentProbe& p = *probes[0];
    GameObject& hero = p.Object();
    EXPECT_TRUE(hero.CompareTag("Player"));
    EXPECT_EQ(hero.Layer(), mEngine.Layers().IndexOf("Hero"));
    // The position had two numbers, so z becomes 0. For scale the missing z becomes 1 instead, as
    // checked two lines further down.
    EXPECT_EQ(hero.LocalPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(hero.LocalRotation(), 90);
    EXPECT_EQ(hero.LocalScale(), Vec3(2, 3, 1));
    EXPECT_TRUE(p.Flag);
    EXPECT_EQ(p.Count, 3);
    EXPECT_EQ(p.Speed, 1.5f);
    EXPECT_EQ(p.Label, "hi");
    EXPECT_EQ(p.Offset, Vec2(1, 2));
    EXPECT_EQ(p.Spot, Vec3(4, 5, 0));
    // In "#FF000080" the last pair is alpha: hex 80 is 128, which gives 128 / 255 or about 0.502.
    EXPECT_EQ(p.Tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(p.Words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p.Points, (std::vector<Vec2>{{0, 0}, {1, 2}}));
    EXPECT_EQ(p.Temper, Mood::Angry);

    GameObject* body = hero.FindChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->ActiveSelf());
    // Compares addresses, so a second ContentTarget with equal values would not pass.
    EXPECT_EQ(p.Target.Get(), body->GetComponent<ContentTarget>());
    EXPECT_EQ(p.Target->Hits, 4);
    EXPECT_TRUE(p.TargetAtCreate) << "OnCreate ran before the references were filled";
    EXPECT_EQ(p.Creates, 1);
    ASSERT_NE(p.Other.Get(), nullptr);
    EXPECT_EQ(p.Other.Get()->Name(), "Camera");
    EXPECT_EQ(p.Other.Get()->LocalPosition(), Vec3(0, 0, -10));

    GameObject* enemy = FindTemplate(mEngine, "Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->IsPrototype());
    EXPECT_EQ(p.Prefab.Get(), enemy);
    // The null keeps its place as an empty handle. If it were skipped, the list would have two
    // entries and the template would move to index 1.
    ASSERT_EQ(p.Many.size(), 3u);
    EXPECT_EQ(p.Many[0].Get(), body);
    EXPECT_TRUE(p.Many[1].IsEmpty());
    EXPECT_EQ(p.Many[2].Get(), enemy);
    ASSERT_TRUE(p.Sprite);
    EXPECT_EQ(p.Sprite->Name, "hero");
    ASSERT_EQ(p.Sprites.size(), 1u);
    EXPECT_EQ(p.Sprites[0]->Name, "slime");
}

// Checks that references which stay inside a template follow the copy. If Instantiate copied
// handles unchanged, the probe in the copy would point at the prototype's Body, and a hit on one
// enemy would count on the shared original.
TEST_F(ContentLoaderTest, TemplatePrototypeCopiedWithInstantiateRefersInsideTheCopy) {
    Write("templates/Enemy.json", kEnemyTemplate);
    ASSERT_EQ(Load().Error, "");
    // Asks for "enemy" although the file is Enemy.json, so template lookup must ignore case as
    // well.
    GameObject* proto = FindTemplate(mEngine, "enemy");
    ASSERT_NE(proto, nullptr);
    EXPECT_FALSE(proto->ActiveSelf());
    EXPECT_TRUE(proto->CompareTag("Foe"));
    auto* protoProbe = proto->GetComponent<ContentProbe>();
    EXPECT_EQ(protoProbe->Target.Get(), proto->FindChild("Body")->GetComponent<ContentTarget>());
    // OnCreate must not run on a prototype. Its references are filled by the load all the same, as
    // the line above checks.
    EXPECT_EQ(protoProbe->Creates, 0) << "prototypes never wake";

    GameObject* copy = W().Instantiate(*proto);
    EXPECT_FALSE(copy->IsPrototype());
    auto* probe = copy->GetComponent<ContentProbe>();
    GameObject* body = copy->FindChild("Body");
    EXPECT_EQ(probe->Target.Get(), body->GetComponent<ContentTarget>());
    // Other was authored as ".", the template's root, so in the copy it has to be the copy itself.
    EXPECT_EQ(probe->Other.Get(), copy);
    EXPECT_EQ(body->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(probe->Sprites.size(), 2u);
    // No frame has run since Instantiate, so OnCreate has to happen within that call, and once.
    EXPECT_EQ(probe->Creates, 1);
}

// A field that names a template stores a handle to its prototype and does not nest a copy, so A
// and B may point at each other, and B at itself. Nesting through "children" is different: the
// template cycle case above expects an error for that.
TEST_F(ContentLoaderTest, TemplatesMayReferToEachOtherByFieldWithoutACycle) {
    Write("templates/A.json", R"({"components": [{"type": "ContentProbe", "Prefab": {"template": "B"}}]})");
    Write("templates/B.json", R"({"components": [{"type": "ContentProbe", "Prefab": {"template": "A"}}],
                                 "children": [{"name": "Self", "components": [{"type": "ContentProbe",
                                               "Other": {"path": ""}, "Prefab": {"template": "B"}}]}]})");
    ASSERT_EQ(Load().Error, "");
    GameObject* a = FindTemplate(mEngine, "A");
    GameObject* b = FindTemplate(mEngine, "B");
    ASSERT_TRUE(a && b);
    // Whichever file is read first, one of these two fields names a template that comes later, so
    // both directions are checked.
    EXPECT_EQ(a->GetComponent<ContentProbe>()->Prefab.Get(), b);
    EXPECT_EQ(b->GetComponent<ContentProbe>()->Prefab.Get(), a);
    auto* self = b->FindChild("Self")->GetComponent<ContentProbe>();
    EXPECT_EQ(self->Other.Get(), b);
    EXPECT_EQ(self->Prefab.Get(), b);
}

// Values apply in layers: the template first, then overrides in a template that holds an instance
// of it, then those of the scene. The result must be complete before OnCreate runs.
TEST_F(ContentLoaderTest, InstanceOverridesApplyBeforeOnCreate) {
    Write("templates/Enemy.json", kEnemyTemplate);
    // A template holding an instance of another, with overrides of its own.
    Write("templates/Pack.json", R"({"name": "Pack", "children": [
      {"template": "Enemy", "name": "Lead", "set": {"Body": {"ContentTarget": {"Hits": 5}}}}]})");
    // Keys under "set" are paths within the instance, with "." for its root, then component type,
    // then field. Boss replaces a reference with a path into the scene, "Camera", while its
    // untouched Target still leads to its own Body. The second object reaches through Pack to
    // Lead, which is itself an instance of Enemy.
    Write("scenes/S.json", R"({"objects": [
      {"name": "Camera"},
      {"template": "Enemy", "name": "Boss", "position": [3, 4], "active": true, "layer": "Hero",
       "set": {".": {"ContentProbe": {"Speed": 9, "Other": {"path": "Camera"}, "Sprites": ["slime"]}},
               "Body": {"ContentTarget": {"Hits": 7}}}},
      {"template": "Pack", "active": true, "set": {"Lead": {"ContentProbe": {"Count": 2}}}}
    ]})");
    ASSERT_EQ(Load().Error, "");
    mEngine.Boot("S");

    GameObject* boss = nullptr;
    for (GameObject* root : W().Roots())
        if (root->Name() == "Boss") boss = root;
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->ActiveSelf());
    EXPECT_FALSE(boss->IsPrototype());
    // The scene does not mention a tag, so "Foe" must come from the template, while active and
    // layer were given and win over it.
    EXPECT_TRUE(boss->CompareTag("Foe"));
    EXPECT_EQ(boss->Layer(), mEngine.Layers().IndexOf("Hero"));
    EXPECT_EQ(boss->LocalPosition(), Vec3(3, 4, 0));
    auto* probe = boss->GetComponent<ContentProbe>();
    EXPECT_EQ(probe->Speed, 9);
    EXPECT_EQ(probe->SpeedAtCreate, 9) << "OnCreate saw the template's value, not the override";
    EXPECT_EQ(probe->Creates, 1);
    ASSERT_NE(probe->Other.Get(), nullptr);
    EXPECT_EQ(probe->Other.Get()->Name(), "Camera");
    ASSERT_EQ(probe->Sprites.size(), 1u) << "a list override replaces the template's list";
    EXPECT_EQ(probe->Sprites[0]->Name, "slime");
    EXPECT_EQ(probe->Target.Get(), boss->FindChild("Body")->GetComponent<ContentTarget>());
    EXPECT_EQ(probe->Target->Hits, 7);

    GameObject* lead = nullptr;
    for (GameObject* root : W().Roots())
        if (root->Name() == "Pack" && !root->IsPrototype()) lead = root->FindChild("Lead");
    ASSERT_NE(lead, nullptr);
    // Three sources meet in one object: Count 2 from the scene, Hits 5 from Pack and Speed 2 from
    // Enemy. An override in the scene adds to those of Pack and does not discard them.
    EXPECT_EQ(lead->GetComponent<ContentProbe>()->Count, 2);
    EXPECT_EQ(lead->FindChild("Body")->GetComponent<ContentTarget>()->Hits, 5);
    EXPECT_EQ(lead->GetComponent<ContentProbe>()->Speed, 2) << "untouched fields keep the template's values";
    // The template stays as authored.
    EXPECT_EQ(FindTemplate(mEngine, "Enemy")->FindChild("Body")->GetComponent<ContentTarget>()->Hits, 1);
}

// Prototypes live in the same world as scene objects, so searches have to pass over them and a
// scene change must not remove them.
TEST_F(ContentLoaderTest, PrototypesStayOutOfLookupsAndSurviveSceneLoads) {
    Write("templates/Enemy.json", kEnemyTemplate);
    Write("scenes/A.json", R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe"}]}]})");
    Write("scenes/B.json", R"({"objects": [{"name": "B"}]})");
    ASSERT_EQ(Load().Error, "");
    mEngine.Boot("A");
    mEngine.RunFrame(1 / 60.f);

    EXPECT_EQ(W().FindAll<ContentProbe>().size(), 1u);
    EXPECT_TRUE(W().FindWithTag("Foe").empty());
    std::vector<std::string> roots;
    // Marks prototypes with a star so that one comparison covers the names, the order and the kind
    // of each root.
    for (GameObject* r : W().Roots()) roots.push_back(r->Name() + (r->IsPrototype() ? "*" : ""));
    EXPECT_EQ(roots, (std::vector<std::string>{"Enemy*", "A"})) << "the scenes' check trees are gone";

    W().LoadScene("B");
    // The checks on the new scene come after a full frame, so they do not depend on the switch
    // being finished when LoadScene returns.
    mEngine.RunFrame(1 / 60.f);
    EXPECT_EQ(W().ActiveSceneName(), "B");
    EXPECT_TRUE(W().FindAll<ContentProbe>().empty());
    GameObject* proto = FindTemplate(mEngine, "Enemy");
    ASSERT_NE(proto, nullptr);
    // Looks at the child too, because a scene change that kept the root but dropped its children
    // would leave a broken template.
    EXPECT_NE(proto->FindChild("Body"), nullptr);
    EXPECT_EQ(mEngine.Assets().Names("Template"), (std::vector<std::string>{"Enemy"}));
}

// Uses the real layers.json from the source tree, so an edit to that file can break this test. It
// states which layers the game relies on and which of them meet.
TEST_F(ContentLoaderTest, AuthoredLayerFileFillsTheMatrix) {
    // SetUp has already written a layers.json here, and copy_file reports an error on an existing
    // target unless it is told to overwrite.
    fs::copy_file(fs::path(BRACKENHOLT_SOURCE_DIR) / "content/layers.json", fs::path(mDir) / "layers.json",
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(Load().Error, "");
    const LayerTable& t = mEngine.Layers();
    // A mask holds one bit per layer, at the layer's index: a layer with index 3 has the bit 1 <<
    // 3 = 8.
    auto bit = [&](const char* name) { return 1u << t.IndexOf(name); };
    EXPECT_EQ(t.IndexOf("Default"), 0);
    for (const char* name :
         {"Hero", "HeroHurt", "Enemy", "EnemyHurt", "Weapon", "Ball", "Pickup", "Collector", "Wall", "UI"})
        EXPECT_GT(t.IndexOf(name), 0) << name;
    // Comparing the whole mask also rules out extra partners. The Meets checks below are looser:
    // they ask about one pair and allow others.
    EXPECT_EQ(t.MaskOf(t.IndexOf("Collector")), bit("Pickup"));
    EXPECT_EQ(t.MaskOf(t.IndexOf("Pickup")), bit("Collector"));
    EXPECT_EQ(t.MaskOf(t.IndexOf("Weapon")), bit("EnemyHurt"));
    EXPECT_EQ(t.MaskOf(t.IndexOf("EnemyHurt")), bit("HeroHurt") | bit("Weapon") | bit("Ball"));
    EXPECT_EQ(t.MaskOf(t.IndexOf("Hero")), bit("Enemy")) << "the screen edge moves with the camera and must not shove the hero";
    EXPECT_TRUE(t.Meets(t.IndexOf("Enemy"), t.IndexOf("Enemy")));
    EXPECT_TRUE(t.Meets(t.IndexOf("Ball"), t.IndexOf("Wall")));
    EXPECT_EQ(t.MaskOf(t.IndexOf("UI")), 0u);
}

// Follows a data file from JSON through ParseTestWaves into the asset store and on to a component
// field that refers to it. Names are written in a different case in several places to show that
// lookup ignores it.
TEST_F(ContentLoaderTest, DataFileRoundTripsThroughContentNode) {
    Write("templates/Enemy.json", kEnemyTemplate);
    // The second wave gives just a name, so its other values must come from the parser's defaults.
    // The first sets each of them to something else.
    Write("data/TestWaves/Easy.json", R"({"Title": "Easy", "Tint": [0.5, 0.25, 1, 1], "Tags": ["a"], "Icon": "Slime",
      "Scaling": {"Hp": 2},
      "Waves": [{"Name": "first", "Every": 0.5, "Seconds": 30, "Active": false, "Enemy": "Enemy"}, {"Name": "rest"}]})");
    Write("data/TestWaves/Empty.json", "{}");
    Write("scenes/S.json",
          R"({"objects": [{"name": "X", "components": [{"type": "ContentProbe", "Script": "EASY"}]}]})");
    ASSERT_EQ(Load().Error, "");
    mEngine.Boot("S");

    auto easy = mEngine.Assets().Get<TestWaves>("easy");
    ASSERT_TRUE(easy);
    EXPECT_EQ(easy->Title, "Easy");
    // 0.5 and 0.25 are exact in binary, so the colour can be compared without a tolerance.
    EXPECT_EQ(easy->Tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(easy->Area, Vec2(5, 5));
    EXPECT_EQ(easy->Tags, (std::vector<std::string>{"a"}));
    ASSERT_TRUE(easy->Icon);
    EXPECT_EQ(easy->Icon->Name, "slime");
    EXPECT_EQ(easy->Scale, 2);
    ASSERT_EQ(easy->Waves.size(), 2u);
    EXPECT_EQ(easy->Waves[0].Name, "first");
    EXPECT_EQ(easy->Waves[0].Every, 0.5f);
    EXPECT_EQ(easy->Waves[0].Seconds, 30);
    EXPECT_FALSE(easy->Waves[0].Active);
    EXPECT_EQ(easy->Waves[0].Enemy.Get(), FindTemplate(mEngine, "Enemy"));
    EXPECT_EQ(easy->Waves[1].Every, 1);
    EXPECT_EQ(easy->Waves[1].Seconds, 10);
    EXPECT_TRUE(easy->Waves[1].Enemy.IsEmpty());

    // An empty object is a complete data file: it yields an asset with defaults and no waves, not
    // an error.
    auto empty = mEngine.Assets().Get<TestWaves>("Empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Waves.empty());
    EXPECT_EQ(empty->Scale, 1);
    // The asset name is the file name without its extension, listed with its original case even
    // though "easy" and "EASY" find it.
    EXPECT_EQ(mEngine.Assets().Names("TestWaves"), (std::vector<std::string>{"Easy", "Empty"}));
    EXPECT_EQ(W().FindFirst<ContentProbe>()->Script, easy) << "an asset field of a data kind resolves by name";
}

}  // namespace
}  // namespace Brackenholt
