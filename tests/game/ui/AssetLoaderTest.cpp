/*
 * Checks that an atlas is found whatever the case of its name, and that the loader holds it until
 * Release.
 */
#include <gtest/gtest.h>

#include "game/support/GameHost.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/AssetLoader.h"

namespace Brackenholt {
namespace {

TEST(AssetLoaderTest, FindsTheIconAtlasWithoutRegardToCaseAndHoldsItUntilReleased) {
    GameHost host;
    AssetLoader loader;
    auto lower = loader.LoadSpriteAtlas("icon");
    auto exact = loader.LoadSpriteAtlas("Icon");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower, exact);
    EXPECT_NE(lower->GetSprite("achievement_all_icon"), nullptr);
    EXPECT_EQ(loader.LoadSpriteAtlas("no such atlas"), nullptr);
    EXPECT_EQ(loader.HeldCount(), 2u);

    // Each successful load holds one reference, even for the same atlas, and the failed one holds
    // none. Release therefore lowers the count by exactly two, while the test's own pointers keep
    // the atlas alive.
    long held = lower.use_count();
    loader.Release();
    EXPECT_EQ(loader.HeldCount(), 0u);
    EXPECT_EQ(lower.use_count(), held - 2);
}

}  // namespace
}  // namespace Brackenholt
