/*
 * Checks that the asset names the game code refers to by constant exist in the built content.
 * Sprites, the icon atlas and panel templates are looked up in a loaded engine, sounds through a
 * clip player on the content folder, and the font through the font library. The names are listed
 * by hand, so a new constant is covered only once it is added here.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/FontLibrary.h"
#include "support/BuiltContent.h"
#include "ui/AssetCatalog.h"

namespace Brackenholt {
namespace {

using namespace AssetCatalog;

// Every name of the catalogue is an asset of the built content, of the kind its bundle holds.
TEST(AssetCatalogTest, EveryNameIsInTheBuiltContent) {
    Engine engine;
    // An empty string means the load succeeded; otherwise the error text appears in the failure.
    ASSERT_EQ(LoadBuiltContentOnly(engine), "");
    for (const char* sprite : {Bg::BUTTON_BG, Bg::EXP_BG, Bg::EXP_VALUE, Bg::HP_VALUE, Bg::UI_BG})
        EXPECT_NE(engine.Assets().Find("Sprite", sprite), nullptr) << sprite;
    EXPECT_NE(engine.Assets().Find("SpriteAtlas", Icon_spriteatlasv2::ICON), nullptr);
    for (const char* panel : {Uigameoverpanel_prefab::UIGAMEOVERPANEL, Uigamepanel_prefab::UIGAMEPANEL,
                              Uigamepasspanel_prefab::UIGAMEPASSPANEL, Uigamestartpanel_prefab::UIGAMESTARTPANEL})
        EXPECT_NE(FindTemplate(engine, panel), nullptr) << panel;

    Time time;
    ClipSoundPlayer sounds(std::make_unique<RecordingAudio>(time), time,
                           ClipSoundPlayer::ClipFolderOf(BRACKENHOLT_CONTENT_DIR));
    for (const char* clip : {Sfx::ABILITYLEVELUP, Sfx::ACHIEVEMENT, Sfx::BALL, Sfx::BOMB, Sfx::BUTTONCLICK, Sfx::COIN,
                             Sfx::DIE, Sfx::ENEMYDIE, Sfx::EXP, Sfx::GAMEPASS, Sfx::GETALLEXP, Sfx::HIT, Sfx::HP,
                             Sfx::HURT, Sfx::KNIFE, Sfx::LEVELUP, Sfx::TREASURECHEST, Sfx::WALK})
        EXPECT_TRUE(sounds.HasClip(clip)) << clip;

    FontLibrary fonts;
    // The skip comes last so that the sprite, panel and sound checks have already run on a machine
    // where fonts are not ready.
    if (!fonts.Ready()) GTEST_SKIP() << fonts.Error();
    EXPECT_NE(fonts.Face(Fusionpixel_ttf::FUSIONPIXEL, 24, false), nullptr);
}

}  // namespace
}  // namespace Brackenholt
