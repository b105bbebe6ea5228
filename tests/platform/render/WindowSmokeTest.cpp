// The real window: this test binary runs itself again under xvfb-run and checks the
// screenshot that the inner run took.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/debug/DebugGui.h"
#include "platform/render/RenderFixture.h"

namespace Brackenholt {
namespace {

using Testing::TempDir;
using Testing::WriteTestSheet;

const char* const kShotVariable = "BRACKENHOLT_SMOKE_SHOT";

// Runs only inside the outer test, which names the screenshot file.
TEST(WindowSmoke, DISABLED_DrawsIntoARealWindow) {
    const char* shot = std::getenv(kShotVariable);
    ASSERT_NE(shot, nullptr) << "run by WindowSmoke.ScreenshotUnderXvfbIsNotBlank";
    // SDL unloads the GL driver at exit; kept loaded, the leak checker can still name (and so
    // suppress) the driver's own leaks instead of reporting them from an unknown module.
    for (const char* driver : {"libGLX_mesa.so.0", "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        ::dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    TempDir dir;
    WriteTestSheet(dir, "content/sheets");
    Engine engine;
    engine.SetContentDir(dir.Path() + "/content");
    RendererSettings settings;
    settings.Backend = RendererSettings::Kind::Window;
    settings.Vsync = false;
    auto installed = Renderer::Install(engine, settings);
    ASSERT_TRUE(installed.Service) << installed.Error;
    DebugGui::Install(engine);
    auto label = engine.Scheduler().OnGui().Subscribe([] { DebugGui::Label("smoke"); });
    engine.GetWorld().CreateObject("Camera")->AddComponent<Camera>();
    const char* names[] = {"Red", "Green", "Blue", "Big"};
    for (int i = 0; i < 4; ++i) {
        GameObject* o = engine.GetWorld().CreateObject(names[i]);
        o->SetPosition(Vec3{static_cast<float>(i) * 2 - 3, 0, 0});
        o->SetRotation(static_cast<float>(i) * 20);
        o->AddComponent<SpriteRenderer>()->Sprite = engine.Assets().Get<Sprite>(names[i]);
    }
    installed.Service->RequestScreenshot(3, shot);
    for (int i = 0; i < 5; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(installed.Service->ScreenshotError(), "");
    label.Cancel();
}

std::string SelfPath() {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

TEST(WindowSmoke, ScreenshotUnderXvfbIsNotBlank) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started for the window smoke test";
    TempDir dir;
    std::string shot = dir.Path() + "/smoke.png";
    std::string log = dir.Path() + "/smoke.log";
    // The renderer images differ between drivers, so the driver is pinned unless the caller chose one.
    std::string driver = std::getenv("SDL_RENDER_DRIVER") ? "" : "SDL_RENDER_DRIVER=opengl ";
    std::string command =
        std::string(kShotVariable) + "='" + shot + "' " + driver + "xvfb-run -a -s '-screen 0 1280x720x24' '" +
        SelfPath() + "' --gtest_filter=WindowSmoke.DISABLED_DrawsIntoARealWindow --gtest_also_run_disabled_tests > '" +
        log + "' 2>&1";
    int status = std::system(command.c_str());
    std::stringstream output;
    output << std::ifstream(log).rdbuf();
    if (output.str().find("Xvfb failed to start") != std::string::npos ||
        output.str().find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no X server could be started for the window smoke test:\n" << output.str();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();

    Image image;
    std::string error;
    ASSERT_TRUE(Image::LoadPng(shot, image, error)) << error << "\n" << output.str();
    EXPECT_EQ(image.Width(), 1280);
    EXPECT_EQ(image.Height(), 720);
    EXPECT_GT(image.DistinctColors(), 1u) << "the screenshot is blank";
    const std::uint8_t* centre = image.At(640 - 3 * 67, 360);  // the red sprite, 2/3 of 100 px a unit at 720 px
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
}

}  // namespace
}  // namespace Brackenholt
