/*
 * Checks when objects are told that they came into or went out of view. NoticeLog records each
 * notice with the frame it came in, and Watch attaches one to a sprite's object, so a test can
 * move, switch off or destroy objects between frames and compare the whole history. Frames count
 * from 0, and the camera sees x from -9.6 to 9.6 unless a test moves it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RegisterComponent.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Tilemap.h"

namespace Brackenholt {
namespace {

using Testing::RenderFixture;

// Writes each notice its object gets, with the frame it came in, into a list that outlives it.
struct NoticeLog : Component {
    std::shared_ptr<std::vector<std::string>> Kept = std::make_shared<std::vector<std::string>>();
    // Refers to the list in Kept and so has to be declared after it, as members are initialised in
    // that order. A test that copies Kept can still read the list after the component is gone.
    std::vector<std::string>& Notices = *Kept;
    void OnBecameVisible() override { Notices.push_back("visible@" + Frame()); }
    void OnBecameInvisible() override { Notices.push_back("invisible@" + Frame()); }
    std::string Frame() const { return std::to_string(GetEngine().GetTime().FrameCount()); }
};

class VisibilityTest : public RenderFixture {
protected:
    NoticeLog* Watch(SpriteRenderer* r) { return r->Object().AddComponent<NoticeLog>(); }
};

using Log = std::vector<std::string>;

TEST_F(VisibilityTest, NoticesComeOnEnteringAndLeavingTheViewOnly) {
    // The view spans x in [-9.6, 9.6]; the sprite is one unit wide.
    SpriteRenderer* r = MakeSprite("Red", Vec2{0, 0});
    NoticeLog* log = Watch(r);
    Frame();                                     // 0: comes into view
    Frame();                                     // 1: still in view, no notice
    r->Object().SetPosition(Vec3{10.2f, 0, 0});  // its left edge at 9.7: out
    Frame();                                     // 2
    Frame();                                     // 3
    r->Object().SetPosition(Vec3{10.0f, 0, 0});  // its left edge at 9.5: in again
    Frame();                                     // 4
    EXPECT_EQ(log->Notices, (Log{"visible@0", "invisible@2", "visible@4"}));
}

TEST_F(VisibilityTest, AnObjectMadeOutOfViewHearsNothingUntilItComesIn) {
    SpriteRenderer* r = MakeSprite("Red", Vec2{30, 0});
    NoticeLog* log = Watch(r);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(log->Notices.empty());
    EXPECT_FALSE(r->IsVisible());
    // The view now runs from 15.4 to 34.6, and the sprite at 30 lies inside. Moving the camera
    // counts just as moving the object does.
    mCameraObject->SetPosition(Vec3{25, 0, 0});  // the camera comes to it
    Frame();
    EXPECT_EQ(log->Notices, (Log{"visible@3"}));
}

TEST_F(VisibilityTest, EveryComponentOfTheObjectIsTold) {
    SpriteRenderer* r = MakeSprite("Red", Vec2{0, 0});
    NoticeLog* first = Watch(r);
    // Watch adds another component on each call, so the object now has two logs and each must get
    // the notice.
    NoticeLog* second = Watch(r);
    Frame();
    EXPECT_EQ(first->Notices, (Log{"visible@0"}));
    EXPECT_EQ(second->Notices, (Log{"visible@0"}));
}

TEST_F(VisibilityTest, DeactivatingAVisibleObjectCountsAsLeavingDestroyingItDoesNot) {
    SpriteRenderer* shown = MakeSprite("Red", Vec2{0, 0});
    SpriteRenderer* doomed = MakeSprite("Red", Vec2{1, 0});
    NoticeLog* shownLog = Watch(shown);
    // Holds the list itself, because the component is destroyed with its object before the last
    // check. The shown object survives, so a plain pointer will do for its log.
    auto doomedLog = Watch(doomed)->Kept;
    Frame();
    shown->Object().SetActive(false);
    doomed->Object().Destroy();
    Frame();
    // The notice carries frame 0, the one already run: it comes when the object is switched off,
    // before the count moves on to frame 1.
    EXPECT_EQ(shownLog->Notices, (Log{"visible@0", "invisible@0"}));
    shown->Object().SetActive(true);
    Frame();
    EXPECT_EQ(shownLog->Notices, (Log{"visible@0", "invisible@0", "visible@2"}));
    EXPECT_EQ(*doomedLog, (Log{"visible@0"}));  // and nothing as it went
}

TEST_F(VisibilityTest, ANoticeMayDestroyOtherWatchedObjects) {
    struct Killer : Component {
        ObjectHandle Victim;
        void OnBecameVisible() override {
            // The handle is asked each time and may give null, so a victim that is already gone is
            // left alone.
            if (GameObject* v = Victim.Get()) v->Destroy();
        }
    };
    // Both sprites come into view in the same frame, and the first one's notice destroys the
    // second.
    SpriteRenderer* a = MakeSprite("Red", Vec2{0, 0});
    SpriteRenderer* b = MakeSprite("Red", Vec2{1, 0});
    a->Object().AddComponent<Killer>()->Victim = b->Object().Handle();
    auto bLog = Watch(b)->Kept;
    Frame();
    // The victim was due a notice in this very frame but must not get it. Whatever hands out
    // notices has to cope with objects vanishing while it does so.
    EXPECT_TRUE(bLog->empty());
    Frame();
    EXPECT_EQ(mEngine.GetWorld().FindAll<SpriteRenderer>().size(), 1u);
}

TEST_F(VisibilityTest, TilemapsAreTestedByTheirCells) {
    GameObject* ground = mEngine.GetWorld().CreateObject("Ground");
    auto* map = ground->AddComponent<Tilemap>();
    map->Palette.push_back(SpriteNamed("Tile"));
    map->Rows = {"0000", "0000"};
    ground->SetPosition(Vec3{-14, 0, 0});  // covers x in [-14, -10]: out of view
    // The log goes straight onto the map's object, as Watch takes only sprite renderers.
    auto* log = ground->AddComponent<NoticeLog>();
    Frame();
    EXPECT_TRUE(log->Notices.empty());
    ground->SetPosition(Vec3{-13, 0, 0});  // reaches x = -9: in
    Frame();
    EXPECT_EQ(log->Notices, (Log{"visible@1"}));
}

}  // namespace
}  // namespace Brackenholt
