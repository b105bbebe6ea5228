/*
 * Gives the render tests a sheet on disk and a running engine to draw it with. TempDir owns a
 * folder, WriteTestSheet fills it with a PNG and the JSON that describes it, and RenderFixture
 * loads that sheet into a renderer whose backend records draw calls. A test then adds objects,
 * calls Frame() and looks at mBackend or mRenderer. Tests that need another backend or their own
 * loading use the first two parts alone.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt::Testing {

/// A fresh folder under the system's temp folder, removed with the object.
class TempDir {
public:
    TempDir() {
        // The process id keeps test binaries that run side by side apart, and the counter does the
        // same for several folders within one process.
        static int counter = 0;
        mPath = std::filesystem::temp_directory_path() /
                ("brackenholt-render-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(mPath);
    }
    ~TempDir() {
        // With an error code to fill, remove_all reports a failed removal there instead of
        // throwing out of the destructor, which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    std::string Path() const { return mPath.string(); }
    void Write(const std::string& relative, const std::string& text) const {
        // An ofstream does not create folders, so those in the relative path have to exist first.
        std::filesystem::create_directories((mPath / relative).parent_path());
        // The temporary stream is closed at the end of this statement, so the text can be read as
        // soon as Write returns.
        std::ofstream(mPath / relative) << text;
    }

private:
    std::filesystem::path mPath;
};

/// A 64 × 32 sheet "Test" at 16 pixels per unit: 16 × 16 sprites "Red", "Green", "Blue" and
/// "Tile" along the top, a 32 × 16 yellow "Big" (pivot bottom-left, border 4) below, and the
/// animations "Walk" (Red, Green, Blue at 10 fps, looped) and "Once" (Red, Green, not looped).
inline void WriteTestSheet(const TempDir& dir, const std::string& folder = "sheets") {
    Image image(64, 32);
    auto fill = [&image](int x0, int y0, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                std::uint8_t* p = image.At(x, y);
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = 255;
            }
    };
    fill(0, 0, 16, 16, 255, 0, 0);
    fill(16, 0, 16, 16, 0, 255, 0);
    fill(32, 0, 16, 16, 0, 0, 255);
    fill(48, 0, 16, 16, 255, 255, 255);
    // Rows count from the top of the image, so y = 16 is the lower half. The area to the right of
    // "Big" is left unfilled.
    fill(0, 16, 32, 16, 255, 255, 0);
    std::filesystem::create_directories(dir.Path() + "/" + folder);
    std::string error;
    // ASSERT_TRUE returns from this function only, and needs it to return void. A caller carries
    // on after a failure here.
    ASSERT_TRUE(image.SavePng(dir.Path() + "/" + folder + "/Test.png", error)) << error;
    dir.Write(folder + "/Test.json", R"({
      "image": "Test.png", "pixelsPerUnit": 16,
      "sprites": {
        "Red": {"rect": [0, 0, 16, 16], "pivot": [0.5, 0.5]},
        "Green": {"rect": [16, 0, 16, 16], "pivot": [0.5, 0.5]},
        "Blue": {"rect": [32, 0, 16, 16], "pivot": [0.5, 0.5]},
        "Tile": {"rect": [48, 0, 16, 16], "pivot": [0.5, 0.5]},
        "Big": {"rect": [0, 16, 32, 16], "pivot": [0, 0], "border": [4, 4, 4, 4]}
      },
      "animations": {
        "Walk": {"frames": ["Red", "Green", "Blue"], "fps": 10, "loop": true},
        "Once": {"frames": ["Red", "Green"], "fps": 10, "loop": false}
      }
    })");
}

/// An engine with the null renderer at 1920 × 1080 (100 pixels per unit at the default
/// camera size), the test sheet loaded, and a main camera at the origin.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTestSheet(mDir);
        auto backend = std::make_unique<NullRenderBackend>(1920, 1080);
        // Taken before the backend moves into the renderer, which owns it from then on.
        mBackend = backend.get();
        mRenderer = mEngine.AddService(std::make_unique<Renderer>(std::move(backend)));
        std::string error = mRenderer->LoadSheets(mEngine, mDir.Path() + "/sheets");
        ASSERT_EQ(error, "");
        mCameraObject = mEngine.GetWorld().CreateObject("Camera");
        mCamera = mCameraObject->AddComponent<Camera>();
    }

    std::shared_ptr<const Sprite> SpriteNamed(const std::string& name) {
        auto s = mEngine.Assets().Get<Sprite>(name);
        // A missing name fails the test but does not stop it, and the caller gets the null pointer
        // back.
        EXPECT_TRUE(s) << name;
        return s;
    }

    // The object is named after its sprite. The returned component belongs to the object, so it
    // must not be used once that is destroyed.
    SpriteRenderer* MakeSprite(const std::string& sprite, Vec2 at, int order = 0, Color color = Color::White()) {
        GameObject* o = mEngine.GetWorld().CreateObject(sprite);
        o->SetPosition(Vec3(at));
        auto* r = o->AddComponent<SpriteRenderer>();
        r->Sprite = SpriteNamed(sprite);
        r->SortingOrder = order;
        r->Color = color;
        return r;
    }

    void Frame() { mEngine.RunFrame(1.0f / 60.0f); }

    // Declared before the engine, so it is destroyed after it: the sheet's files stay until the
    // engine is gone.
    TempDir mDir;
    Engine mEngine;
    // This and the pointers below own nothing. They are set in SetUp and point at things that live
    // in mEngine.
    NullRenderBackend* mBackend = nullptr;
    Renderer* mRenderer = nullptr;
    GameObject* mCameraObject = nullptr;
    Camera* mCamera = nullptr;
};

}  // namespace Brackenholt::Testing
