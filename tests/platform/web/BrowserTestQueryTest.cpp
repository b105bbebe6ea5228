/*
 * Puts text questions to AnswerTestQuery and checks the JSON that comes back about elements, the
 * camera, tagged objects, the store, the scene and sound. The fixture gives an engine a UiSystem
 * and one canvas; a test then adds what it needs to the world or the services and calls Ask, which
 * lays the UI out before it puts the question. Several tests ask before and after adding
 * something, so the order of their steps matters.
 */
#include "platform/web/BrowserTestQuery.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt {
namespace {

using Json = nlohmann::json;

// A 1920×1080 reference canvas on a 960×540 screen: half a pixel per canvas unit.
struct QueryFixture : ::testing::Test {
    Engine engine;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        ui = engine.AddService(std::make_unique<UiSystem>());
        ui->SetScreenSizeSource([] { return Vec2{960, 540}; });
        canvas = engine.GetWorld().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }
    // Both anchors sit at the canvas's lower left corner, so `centre` is measured from there, in
    // canvas units with y up.
    GameObject* Element(const char* name, Vec2 centre, Vec2 size) {
        GameObject* o = engine.GetWorld().CreateObject(name, canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->AnchorMin = rt->AnchorMax = {0, 0};
        rt->AnchoredPosition = centre;
        rt->SizeDelta = size;
        return o;
    }
    Json Ask(const std::string& question) {
        // Laid out for every question, so elements added or switched off since the last one are
        // taken into account.
        ui->Layout(engine);
        return Json::parse(AnswerTestQuery(engine, question));
    }
};

TEST_F(QueryFixture, AScreenElementComesInBackBufferPixelsFromTheTopLeftWithItsText) {
    GameObject* start = Element("Start", {400, 300}, {200, 100});
    start->AddComponent<Text>()->SetText("Go");
    Element("Other", {1000, 900}, {50, 50});
    Json a = Ask("ui:Start");
    EXPECT_FLOAT_EQ(a["x"].get<float>(), 150);  // (400 - 100) / 2
    // The answer's y runs down from the top: the upper edge is at 350 canvas units, 175 pixels
    // above the bottom, and 540 - 175 = 365.
    EXPECT_FLOAT_EQ(a["y"].get<float>(), 365);  // 540 - (300 + 50) / 2
    EXPECT_FLOAT_EQ(a["w"].get<float>(), 100);
    EXPECT_FLOAT_EQ(a["h"].get<float>(), 50);
    EXPECT_EQ(a["text"], "Go");
    EXPECT_FALSE(Ask("ui:Other").contains("text"));
}

TEST_F(QueryFixture, AnElementOffScreenOrUnknownIsNull) {
    GameObject* hidden = Element("Hidden", {400, 300}, {200, 100});
    // Asked while active first, so the null below can come only from switching it off.
    EXPECT_TRUE(Ask("ui:Hidden").is_object());
    hidden->SetActive(false);
    EXPECT_TRUE(Ask("ui:Hidden").is_null());
    EXPECT_TRUE(Ask("ui:Nobody").is_null());
}

TEST_F(QueryFixture, CameraTagsSceneAndStore) {
    EXPECT_TRUE(Ask("camera").is_null());
    GameObject* eye = engine.GetWorld().CreateObject("eye");
    eye->AddComponent<Camera>()->IsMain = true;
    eye->SetPosition({3, -4, 0});
    EXPECT_EQ(Ask("camera"), (Json{{"x", 3.0}, {"y", -4.0}}));

    // Two objects share a tag; the answer lists both, and index 1 is the one made second.
    for (float x : {1.0f, 2.0f}) {
        GameObject* hero = engine.GetWorld().CreateObject("hero");
        hero->SetTag("Player");
        hero->SetPosition({x, 0.5f, 0});
    }
    Json heroes = Ask("tag:Player");
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[1], (Json{{"x", 2.0}, {"y", 0.5}}));
    // In this JSON library empty() holds for null as well as for an empty array, so either answer
    // passes.
    EXPECT_TRUE(Ask("tag:Nobody").empty());

    EXPECT_TRUE(Ask("store").is_null());  // no store installed
    auto* store = engine.AddService(std::make_unique<MemoryStore>());
    engine.ExposeService<KeyValueStore>(store);
    store->SetInt("coin", 12);
    store->SetFloat("rate", 0.5f);
    store->SetString("name", "hero");
    EXPECT_EQ(Ask("store"), (Json{{"coin", 12}, {"rate", 0.5}, {"name", "hero"}}));

    // Ask lays out the UI but runs no engine frame, so the count is still zero.
    EXPECT_EQ(Ask("scene")["frames"], 0);
    EXPECT_TRUE(Ask("what").contains("error"));
}

TEST_F(QueryFixture, TheSoundSaysWhatPlaysWhatLoadedAndWhetherADeviceTookIt) {
    EXPECT_TRUE(Ask("sound").is_null()) << "no player, no answer";
    const std::string content = std::string(BRACKENHOLT_CONTENT_DIR);
    auto* player = engine.AddService(std::make_unique<ClipSoundPlayer>(
        std::make_unique<RecordingAudio>(engine.GetTime()), engine.GetTime(), ClipSoundPlayer::ClipFolderOf(content),
        ClipSoundPlayer::MusicFolderOf(content)));
    player->PlayMusic("Run");
    const Json a = Ask("sound");
    EXPECT_EQ(a["music"], "Run");
    // Tracks and the sound count come from the content folder, so adding or removing files there
    // changes what is expected here.
    EXPECT_EQ(a["tracks"], (Json{"Boss", "Run", "Title"}));
    EXPECT_EQ(a["sounds"], 18);
    EXPECT_EQ(a["device"], false);
}

}  // namespace
}  // namespace Brackenholt
