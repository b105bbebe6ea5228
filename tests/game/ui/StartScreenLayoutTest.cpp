// The start screen on landscape screens from 16:9 to a 20:9 phone: the menu stays inside
// the backdrop and clear of the subtitle, its buttons a thumb's size and apart.
#include <gtest/gtest.h>

#include "game/support/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PanelManager.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIGameStartPanel.h"

namespace Brackenholt::Testing {
namespace {

// The rectangle is the one of the last layout, so callers run frames before they ask for it.
Rect Area(const GameObject& o) { return o.GetComponent<RectTransform>()->WorldRect(); }

// All four comparisons are inclusive: a rectangle that touches the outer edge still counts as
// inside.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

TEST(StartScreenLayout, TheMenuSitsInsideTheBackdropBelowTheSubtitleOnEveryLandscapeScreen) {
    struct Screen {
        int Width;
        int Height;
    };
    // The ratios are about 1.78, 2.16 and 2.22. The size is fixed through the host's options, so
    // each one needs a game of its own.
    for (Screen s : {Screen{1920, 1080}, Screen{1688, 780}, Screen{2400, 1080}}) {
        SCOPED_TRACE(testing::Message() << s.Width << "x" << s.Height);
        GameHostOptions options;
        options.Width = s.Width;
        options.Height = s.Height;
        GameHost host(options);
        host.Boot("GameStart");
        host.Step(2);
        UIGameStartPanel* start = host.Services().Panels->Get<UIGameStartPanel>();
        ASSERT_NE(start, nullptr);
        const Rect backdrop = Area(*start->Object().FindChild("Backdrop"));
        const Rect subtitle = Area(*start->Object().FindChild("Subtitle"));
        // Listed from top to bottom. The loop compares each button with the one before it, so a
        // changed menu order has to be changed here too.
        const GameObject* buttons[] = {&start->BtnStartGame->Object(), &start->BtnCoinUpgrade->Object(),
                                       &start->BtnAchivement->Object(), &start->BtnDifficulty->Object()};
        for (std::size_t i = 0; i < 4; ++i) {
            const Rect b = Area(*buttons[i]);
            EXPECT_TRUE(Inside(b, backdrop)) << buttons[i]->Name();
            // y grows upwards: b.y + b.h is the button's top edge and subtitle.y the subtitle's
            // lower edge.
            EXPECT_LE(b.y + b.h, subtitle.y) << buttons[i]->Name();
            EXPECT_GE(b.h, 100) << buttons[i]->Name();
            if (i > 0) {
                // Strictly less, so two buttons that merely touch fail.
                EXPECT_LT(b.y + b.h, Area(*buttons[i - 1]).y) << "apart from the one above";
            }
        }
    }
}

}  // namespace
}  // namespace Brackenholt::Testing
