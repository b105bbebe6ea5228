/*
 * Tests how sheets on disk become named assets, and how materials keep their parameters. The
 * library tests write sheets into a temporary folder, load it with LoadDirectory, whose result is
 * an error message or an empty string, and look the results up in the library or in an engine's
 * asset registry. Bad content must be reported in a way that leads to the file and field. The
 * material test at the end needs no sheet.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteLibrary.h"

namespace Brackenholt {
namespace {

using Testing::TempDir;
using Testing::WriteTestSheet;

TEST(SpriteLibrary, RegistersSpritesAnimationsAndAtlasesByNameWithoutCase) {
    TempDir dir;
    WriteTestSheet(dir);
    SpriteLibrary library;
    ASSERT_EQ(library.LoadDirectory(dir.Path() + "/sheets"), "");
    Engine engine;
    // The registry can answer for sprites, animations and atlases only after this call, so it
    // comes before every Get below.
    library.RegisterKinds(engine.Assets());

    auto big = engine.Assets().Get<Sprite>("big");
    ASSERT_TRUE(big);
    // Lookup ignores case, but the asset keeps the spelling of its sheet.
    EXPECT_EQ(big->Name, "Big");
    EXPECT_EQ(big->PixelRect, (Rect{0, 16, 32, 16}));
    EXPECT_EQ(big->Pivot, (Vec2{0, 0}));
    EXPECT_EQ(big->Border.Left, 4);
    EXPECT_EQ(big->PixelsPerUnit, 16);
    // 32 × 16 pixels at 16 pixels a unit.
    EXPECT_EQ(big->WorldSize(), (Vec2{2, 1}));
    ASSERT_TRUE(big->Sheet);
    EXPECT_EQ(big->Sheet->Width(), 64);
    EXPECT_EQ(big->Sheet->Height(), 32);

    auto walk = engine.Assets().Get<SpriteAnimation>("WALK");
    ASSERT_TRUE(walk);
    ASSERT_EQ(walk->Frames.size(), 3u);
    // The same object, not an equal copy: an animation shares its sprites with the registry.
    EXPECT_EQ(walk->Frames[1], engine.Assets().Get<Sprite>("Green"));
    EXPECT_FLOAT_EQ(walk->Fps, 10);
    EXPECT_FALSE(engine.Assets().Get<SpriteAnimation>("Once")->Loop);

    auto atlas = engine.Assets().Get<SpriteAtlas>("test");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Name(), "Test");
    EXPECT_EQ(atlas->GetSprite("red"), engine.Assets().Get<Sprite>("Red"));
    EXPECT_EQ(atlas->GetSprite("Nothing"), nullptr);
    EXPECT_EQ(atlas->Count(), 5u);

    EXPECT_EQ(engine.Assets().Get<Sprite>("Nothing"), nullptr);
    EXPECT_EQ(engine.Assets().Names(Sprite::AssetTypeName).size(), 5u);
}

TEST(SpriteLibrary, AnimationsMayNameSpritesOfALaterSheet) {
    TempDir dir;
    WriteTestSheet(dir);
    Image one(4, 4);
    std::string error;
    ASSERT_TRUE(one.SavePng(dir.Path() + "/sheets/A.png", error));
    // A.json is read before Test.json, so "Red" is not known yet when "Mixed" names it. Frame
    // names can only be resolved once all the sheets are read. The sheet also leaves out
    // pixelsPerUnit, so the default is used.
    dir.Write("sheets/A.json", R"({"image": "A.png", "sprites": {"Dot": {"rect": [0, 0, 4, 4]}},
                                   "animations": {"Mixed": {"frames": ["Dot", "Red"]}}})");
    SpriteLibrary library;
    ASSERT_EQ(library.LoadDirectory(dir.Path() + "/sheets"), "");
    auto mixed = library.FindAnimation("Mixed");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->Frames[1], library.FindSprite("Red"));
    EXPECT_FLOAT_EQ(library.FindSprite("Dot")->PixelsPerUnit, 25);  // the default
}

TEST(SpriteLibrary, BadSheetsStopWithOneLineNamingFileAndField) {
    struct Case {
        const char* Json;
        const char* Expected;  // part of the message after the file name
    };
    // Z.png is 4 × 4 pixels, so the first rectangle, 5 wide, reaches one pixel past it. Apart from
    // the JSON that breaks off, each message is looked for by the name of the field at fault.
    const Case cases[] = {
        {R"({"image": "Z.png", "sprites": {"S": {"rect": [0, 0, 5, 4]}}})", "sprites.S.rect: lies outside"},
        {R"({"image": "Z.png", "sprites": {"S": {"rect": [0, 0, 4]}}})", "sprites.S.rect: expected"},
        {R"({"image": "Z.png", "sprites": {"S": {"rect": [0, 0, 4, 4], "pivot": "middle"}}})", "sprites.S.pivot"},
        {R"({"image": "Z.png", "sprites": {"Red": {"rect": [0, 0, 4, 4]}}})", "sprites.Red: there is another"},
        {R"({"image": "Z.png", "sprites": {}, "animations": {"A": {"frames": ["Gone"]}}})",
         "animations.A.frames: there is no sprite named \"Gone\""},
        {R"({"image": "Z.png", "sprites": {}, "animations": {"A": {"frames": ["Red"], "fps": 0}}})",
         "animations.A.fps"},
        {R"({"image": "Missing.png", "sprites": {}})", "image:"},
        {R"({"image": "Z.png", "sprites": )", "is not valid JSON"},
        {R"({"sprites": {}})", "image: expected"},
    };
    // Z.json is read after Test.json, so its "Red" is the second of that name.
    for (const Case& c : cases) {
        // A new folder for each case, with a good sheet beside the bad one, so the error must come
        // from Z.json.
        TempDir dir;
        WriteTestSheet(dir);
        Image z(4, 4);
        std::string error;
        ASSERT_TRUE(z.SavePng(dir.Path() + "/sheets/Z.png", error));
        dir.Write("sheets/Z.json", c.Json);
        SpriteLibrary library;
        std::string message = library.LoadDirectory(dir.Path() + "/sheets");
        EXPECT_NE(message.find("Z.json"), std::string::npos) << c.Json << " -> " << message;
        EXPECT_NE(message.find(c.Expected), std::string::npos) << c.Json << " -> " << message;
        // The message has to fit on one line, even when it reports a JSON syntax error.
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

TEST(SpriteLibrary, TheRendererReportsBadSheetsAsBadContent) {
    TempDir dir;
    dir.Write("content/sheets/Broken.json", "{");
    Engine engine;
    engine.SetContentDir(dir.Path() + "/content");
    Renderer::InstallResult result = Renderer::Install(engine, RendererSettings{});
    // Install gives no service when a sheet is bad. BadContent marks the cause, and the error
    // names the file.
    EXPECT_EQ(result.Service, nullptr);
    EXPECT_TRUE(result.BadContent);
    EXPECT_NE(result.Error.find("Broken.json"), std::string::npos);
}

TEST(SpriteLibrary, MissingFolderHoldsNoSheets) {
    SpriteLibrary library;
    // A folder that does not exist counts as an empty one and is no error, so content without
    // sheets can still load.
    EXPECT_EQ(library.LoadDirectory("/nonexistent/brackenholt/sheets"), "");
    EXPECT_TRUE(library.Sheets().empty());
}

TEST(Material, CopiesKeepTheirOwnParametersAndIdsMatchNames) {
    Engine engine;
    Material::RegisterKind(engine.Assets());
    auto shared = engine.Assets().Get<Material>("dissolve");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->Shader(), ShaderKind::Dissolve);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 1);

    auto copy = std::make_shared<Material>(*shared);
    // Parameters can be reached by name or by id. The test sets one way and reads the other, so
    // both must lead to the same value.
    const int fade = Material::PropertyToId("_Fade");
    copy->SetFloat(fade, 0.25f);
    copy->SetColor("_Color", Color{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(copy->GetFloat("_Fade"), 0.25f);
    EXPECT_EQ(copy->GetColor(Material::PropertyToId("_Color")), (Color{1, 0, 0, 1}));
    // Setting the copy's value must not reach the shared material, which others may get from the
    // registry.
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 1);
    EXPECT_NE(Material::PropertyToId("_Fade"), Material::PropertyToId("_Color"));
    // The second argument comes back when the material has no such parameter.
    EXPECT_FLOAT_EQ(copy->GetFloat("_Missing", 7), 7);
}

}  // namespace
}  // namespace Brackenholt
