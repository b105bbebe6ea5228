// The order of the services inside each stage of a frame, with every service the executable
// can install: ServiceOrder.h's table as the frame runs it. A new service or a moved slot
// changes these lists, and should be a deliberate edit here.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devtools/AutoPlayer.h"
#include "devtools/ScreenshotEvents.h"
#include "game/support/GameHost.h"
#include "platform/app/RunCapture.h"
#include "platform/core/Engine.h"
#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

namespace S = ServiceOrder;

TEST(FrameOrder, EachStageRunsTheGamesServicesInTheTablesOrder) {
    GameHost host;
    Engine& engine = host.GetEngine();
    // Added last, as the executable does (a recording among them); their slots put them in place.
    TempFolder folder;
    CommandLineOptions recording;
    recording.RecordFile = (folder.Path() / "run.rec").string();
    RunCapture capture;
    int exitCode = 0;
    ASSERT_TRUE(capture.Prepare(recording, exitCode));
    capture.Attach(engine, host.Services(), 1);
    engine.AddService(std::make_unique<ScreenshotEvents>(engine));
    engine.AddService(std::make_unique<AutoPlayer>(engine, AutoPlayer::Settings{}));

    EXPECT_EQ(engine.StageOrder(EngineStage::BeginFrame),
              (std::vector<int>{S::Input, S::BuiltInPlayer, S::Ui, S::UiFocus, S::Recorder, S::Options,
                                S::TouchJoystick}));
    EXPECT_EQ(engine.StageOrder(EngineStage::PhysicsStep), (std::vector<int>{S::Physics}));
    EXPECT_EQ(engine.StageOrder(EngineStage::LateFrame),
              (std::vector<int>{S::Ui, S::Renderer, S::RunTracker, S::RunKeeper, S::RunCues, S::ScreenshotEvents}));
    EXPECT_EQ(engine.StageOrder(EngineStage::Render), (std::vector<int>{S::Renderer, S::DebugGui}));
    EXPECT_EQ(engine.StageOrder(EngineStage::Shutdown),
              (std::vector<int>{S::Ui, S::UiFocus, S::Renderer, S::Panels, S::RunKeeper, S::TouchJoystick,
                                S::RunCues}));
}

}  // namespace
}  // namespace Brackenholt
