/*
 * Drives damage numbers and death effects through the running arena scene and checks them at
 * counted frames. A test launches without waves, steps once, triggers the effect through a static
 * Play call, then compares what the scene holds with values worked out from the frame count at 60
 * frames a second. Numbers are read back as children of the controller object, death effects
 * through their Dissolve component and its material copy. Thresholds that fall on a frame boundary
 * are left a margin, so the tests fix the timing without depending on which side of the boundary a
 * change lands.
 */
#include <algorithm>
#include <cmath>

#include "effects/Dissolve.h"
#include "effects/FloatingTextController.h"
#include "effects/FxController.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenarios/arena/ArenaScene.h"

namespace Brackenholt::Testing {
namespace {

class EffectsScenario : public ArenaScene {
protected:
    // Takes the first controller found and throws when there is none, so a scene without one fails
    // with a message and not on a null pointer.
    GameObject& NumberController() {
        for (FloatingTextController* c : GetWorld().FindAll<FloatingTextController>()) return c->Object();
        throw std::runtime_error("the scene has no damage-number controller");
    }
    /// The copies shown, in the order they were made.
    std::vector<GameObject*> Numbers() {
        std::vector<GameObject*> out;
        // A removed number may still be listed as a child, so inactive and destroyed ones are
        // skipped; otherwise the counts would not drop when a fade ends.
        for (GameObject* child : NumberController().Children())
            if (child->ActiveInHierarchy() && !child->IsDestroyed()) out.push_back(child);
        return out;
    }
    // Needs a child named "Text" that carries a Text component; neither lookup is checked.
    Text& TextOf(GameObject& number) { return *number.FindChild("Text")->GetComponent<Text>(); }
};

// Numbers belong to the world: drawn with it, under every screen canvas (the HUD's bar and
// counters), never laid out among the HUD's own elements.
TEST_F(EffectsScenario, NumbersStandInTheWorldUnderTheHudAndACriticalOneIsTheLarger) {
    LaunchWithoutWaves();
    Step();
    FloatingTextController::Play({0, 5.2f}, "7", false);  // at the top edge, where the bar is
    FloatingTextController::Play({0, 5.2f}, "12", true);
    // Ten frames are 0.17 s: past the pop-up, which takes 0.125 s, and long before the numbers are
    // removed at 1.3 s.
    Step(10);
    ASSERT_EQ(Numbers().size(), 2u);
    const UiSystem& ui = *GetEngine().Service<UiSystem>();
    // Nodes are matched by the object's address, so two texts with the same content are never
    // confused.
    auto laidOutIn = [](const std::vector<UiNode>& nodes, const GameObject& o) {
        return std::any_of(nodes.begin(), nodes.end(), [&](const UiNode& n) { return n.Object == &o; });
    };
    for (GameObject* number : Numbers()) {
        const GameObject& text = TextOf(*number).Object();
        EXPECT_TRUE(laidOutIn(ui.WorldNodes(), text)) << TextOf(*number).GetText();
        EXPECT_FALSE(laidOutIn(ui.ScreenNodes(), text)) << TextOf(*number).GetText();
    }
    EXPECT_FALSE(ui.ScreenNodes().empty()) << "the HUD is laid out on the screen";
    // Creation order decides the index: 0 is the plain "7", 1 the critical "12".
    EXPECT_GT(TextOf(*Numbers()[1]).FontSize, TextOf(*Numbers()[0]).FontSize);
}

TEST_F(EffectsScenario, ANumberPopsUpRisesLingersAndFadesOutInOnePointThreeSeconds) {
    LaunchWithoutWaves();
    Step();
    FloatingTextController::Play({1, 2}, "7", false);
    FloatingTextController::Play({1, 2}, "12", true);
    ASSERT_EQ(Numbers().size(), 2u);
    GameObject& plain = *Numbers()[0];
    GameObject& critical = *Numbers()[1];
    EXPECT_EQ(TextOf(plain).GetText(), "7");
    const FloatingTextController& controller = *NumberController().GetComponent<FloatingTextController>();
    EXPECT_EQ(TextOf(plain).GetColor(), TextOf(controller.FloatingText->Object()).GetColor()) << "the template's colour";
    EXPECT_EQ(TextOf(critical).GetColor(), Color::Red());
    EXPECT_EQ(plain.Parent(), &NumberController());

    // Ninety frames are 1.5 s, enough to see the numbers gone after 1.3 s.
    for (int frame = 1; frame <= 90; ++frame) {
        Step();
        float t = static_cast<float>(frame) / 60;
        std::vector<GameObject*> shown = Numbers();
        // The margin is a frame and a half each way. The end at 1.3 s is frame 78: both numbers
        // must be there up to frame 76 and gone from frame 80, while frames 77 to 79 may show
        // either.
        if (t < 1.3f - 1.5f / 60) {
            ASSERT_EQ(shown.size(), 2u) << "frame " << frame;
        } else if (t > 1.3f + 1.5f / 60) {
            EXPECT_EQ(shown.size(), 0u) << "removed when the fade ends, frame " << frame;
            continue;
        }
        if (shown.empty()) continue;
        for (GameObject* number : shown) {
            Text& text = TextOf(*number);
            float scale = text.Object().LocalScale().x;
            // Holds up to frame 28. The scale grows by 8 a second and the height by 0.25 a second
            // from 2: at frame 3 (0.05 s) the scale is 0.4 and the height 2.0125.
            if (t <= 0.5f - 1.5f / 60) {
                EXPECT_NEAR(scale, std::min(8 * t, 1.0f), 1e-3f) << "frame " << frame;
                EXPECT_NEAR(number->Position().y, 2 + t * 0.25f, 1e-3f) << "frame " << frame;
            }
            if (t >= 0.125f) {
                EXPECT_EQ(scale, 1.0f) << "full size from an eighth of a second on";
            }
            // The rise lasts half a second, so it ends 0.125 above the start and the number then
            // hangs still.
            if (t >= 0.5f + 1.5f / 60) {
                EXPECT_NEAR(number->Position().y, 2.125f, 1e-4f);
            }
            EXPECT_EQ(number->Position().x, 1);
            float alpha = text.GetColor().a;
            if (t <= 1.0f - 1.5f / 60) {
                EXPECT_EQ(alpha, 1.0f) << "frame " << frame;
            }
            // The fade is linear over the last 0.3 s: at frame 69 (1.15 s) alpha is 0.5. One frame
            // changes it by about 0.056, so the tolerance of 0.06 allows a shift of one frame.
            if (t >= 1.0f + 1.5f / 60 && t <= 1.3f - 1.5f / 60) {
                EXPECT_NEAR(alpha, (1.3f - t) / 0.3f, 0.06f) << "frame " << frame;
            }
        }
        // Index 1 relies on both numbers, made in the same frame, also leaving together.
        EXPECT_EQ(TextOf(*shown[1]).GetColor().r, 1);
        EXPECT_EQ(TextOf(*shown[1]).GetColor().g, 0) << "still red while it fades";
    }
}

TEST_F(EffectsScenario, TheDeathEffectShowsTheSpritesFrameSwellsByHalfOfItsSizeAndDissolvesInHalfASecond) {
    LaunchWithoutWaves();
    Step();
    // A bare object with a sprite is enough, since Play is given only the renderer and a colour.
    GameObject* source = GetWorld().CreateObject("Dying");
    source->SetPosition(Vec3{2, -1, 0});
    source->SetLocalScale(Vec3{1.5f, 1.5f, 1});  // an elite
    auto* sprite = source->AddComponent<SpriteRenderer>();
    sprite->Sprite = Host().Services().Render->Sprites().FindSprite("slime_walk_2");
    const Color edge{0.2f, 0.4f, 1, 1};

    FxController::Play(*sprite, edge);
    FxController::Play(*sprite, Color::White());
    std::vector<Dissolve*> effects = GetWorld().FindAll<Dissolve>();
    ASSERT_EQ(effects.size(), 2u);
    Dissolve& fx = *effects[0];
    auto* renderer = fx.Object().GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->Sprite, sprite->Sprite) << "the dying sprite's frame, not the template's";
    EXPECT_EQ(fx.Object().Position(), source->Position());
    EXPECT_EQ(fx.Object().LocalScale(), source->LossyScale());
    // The handle can still be asked after the object is destroyed, when the reference fx must no
    // longer be used.
    ObjectHandle first = fx.Object().Handle();

    // Fifteen frames are 0.25 s, half of the effect: the fade is at 0.5 and the scale has grown by
    // half of its half, 1.5 * 1.25 = 1.875.
    for (int frame = 1; frame <= 15; ++frame) Step();
    ASSERT_NE(fx.MaterialCopy(), nullptr);
    EXPECT_EQ(renderer->Material.get(), fx.MaterialCopy()) << "the renderer draws the private copy";
    EXPECT_NE(fx.MaterialCopy(), effects[1]->MaterialCopy()) << "each effect has its own copy";
    EXPECT_EQ(fx.MaterialCopy()->GetColor(Dissolve::Color), edge);
    EXPECT_EQ(effects[1]->MaterialCopy()->GetColor(Dissolve::Color), Color::White());
    EXPECT_NEAR(fx.MaterialCopy()->GetFloat(Dissolve::Fade), 0.5f, 1e-4f) << "at 0.25 s";
    EXPECT_NEAR(fx.Object().LocalScale().x, 1.5f * 1.25f, 1e-4f) << "grown from its source's size";
    EXPECT_NEAR(fx.Object().LocalScale().y, 1.5f * 1.25f, 1e-4f);

    // Alive at frame 29 and gone by frame 31; the boundary, frame 30, is left open.
    Step(14);
    EXPECT_TRUE(first.IsAlive());
    Step(2);
    EXPECT_FALSE(first.IsAlive()) << "gone after half a second";
    EXPECT_EQ(GetWorld().FindAll<Dissolve>().size(), 0u);
}

}  // namespace
}  // namespace Brackenholt::Testing
