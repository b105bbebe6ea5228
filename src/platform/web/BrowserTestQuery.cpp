/*
 * Answers text questions about the running engine with JSON built from its services. Answer tries
 * the built-in questions first, then those registered through AddTestQuery, and falls back to an
 * error object. AnswerTestQuery turns the result into text, and in the browser an exported C
 * function hands that text to the page. A missing service gives null, which a test can tell apart
 * from an empty result.
 */
#include "platform/web/BrowserTestQuery.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/app/RunFingerprint.h"
#include "platform/audio/ClipSoundPlayer.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ServiceOrder.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Brackenholt {
namespace {

using Json = nlohmann::json;

// The questions the executable added, kept by the engine they were asked of.
struct AddedQueries : EngineService {
    static constexpr int Order = ServiceOrder::TestQueries;
    std::map<std::string, std::function<std::string()>> Answers;
};

// The z coordinate is left out.
Json Point(Vec3 p) { return Json{{"x", p.x}, {"y", p.y}}; }

// Nodes are searched in draw order, so of several elements with one name the one drawn first is
// given.
Json ScreenElement(Engine& engine, const std::string& name) {
    const UiSystem* ui = engine.Service<UiSystem>();
    if (!ui) return nullptr;
    const float screenHeight = ui->ScreenSize().y;
    for (const UiNode& node : ui->ScreenNodes()) {
        // A scene load after the layout may have removed the object.
        if (!node.Handle.Get() || node.Object->Name() != name) continue;
        const Rect& b = node.Bounds;
        // Turns a y-up rectangle into one measured from the top left: on a 1080 pixel high screen
        // at scale 2, bounds of x 10, y 20, w 100, h 30 give x 20, y 980, w 200, h 60.
        Json element{{"x", b.x * node.Scale},
                     {"y", screenHeight - (b.y + b.h) * node.Scale},
                     {"w", b.w * node.Scale},
                     {"h", b.h * node.Scale}};
        if (const Text* text = node.Object->GetComponent<Text>()) element["text"] = text->GetText();
        return element;
    }
    return nullptr;
}

Json StoreContents(Engine& engine) {
    const KeyValueStore* store = engine.Service<KeyValueStore>();
    if (!store) return nullptr;
    // Starts as an object, so that an empty store gives {} and not the null that means there is no
    // store.
    Json values = Json::object();
    for (const std::string& key : store->Keys()) {
        switch (store->TypeOf(key)) {
            case KeyValueStore::ValueType::Int: values[key] = store->GetInt(key); break;
            case KeyValueStore::ValueType::Float: values[key] = store->GetFloat(key); break;
            default: values[key] = store->GetString(key); break;
        }
    }
    return values;
}

// What the page's sound holds: the track playing, the tracks and sounds that loaded, and
// whether a device took them (a silent backend takes every file unread).
Json SoundState(Engine& engine) {
    ClipSoundPlayer* player = engine.Service<ClipSoundPlayer>();
    if (!player) return nullptr;
    // Null when the player runs on another backend; "device" is then false, as it is for a silent
    // mixer.
    const SdlMixerAudio* mixer = player->BackendAs<SdlMixerAudio>();
    return Json{{"music", player->CurrentMusic()},
                {"tracks", player->MusicNames()},
                {"sounds", player->ClipNames().size()},
                {"device", mixer && !mixer->IsSilent()}};
}

Json Answer(Engine& engine, const std::string& question) {
    // Cuts the prefix off the question: "ui:Play" gives "Play". Call it just after starts_with has
    // matched the same prefix.
    auto after = [&question](const char* prefix) { return question.substr(std::string(prefix).size()); };
    if (question == "scene") {
        return Json{{"name", engine.GetWorld().ActiveSceneName()}, {"frames", engine.FramesRun()}};
    }
    if (question.starts_with("ui:")) return ScreenElement(engine, after("ui:"));
    if (question == "camera") {
        const Camera* camera = Camera::Main(engine.GetWorld());
        return camera ? Point(camera->Object().Position()) : Json(nullptr);
    }
    if (question.starts_with("tag:")) {
        // A tag that no object carries gives an empty array, not null.
        Json positions = Json::array();
        for (const GameObject* object : engine.GetWorld().FindWithTag(after("tag:")))
            positions.push_back(Point(object->Position()));
        return positions;
    }
    if (question == "store") return StoreContents(engine);
    if (question == "run") {
        const RunFingerprint* run = engine.Service<RunFingerprint>();
        return run ? Json{{"frames", engine.FramesRun()}, {"hash", run->Hash()}} : Json(nullptr);
    }
    if (question == "sound") return SoundState(engine);
    if (const auto* added = engine.Service<AddedQueries>()) {
        auto it = added->Answers.find(question);
        // With exceptions turned off, an answer that is not valid JSON yields a discarded value
        // where the parser would otherwise throw.
        if (it != added->Answers.end()) return Json::parse(it->second(), nullptr, false);
    }
    return Json{{"error", "unknown question: " + question}};
}

}  // namespace

// The service is created with the first question added. Adding a name again replaces its answer,
// and a name that a built-in question or prefix matches is never looked up here. The function runs
// each time the question is asked, so whatever it captures must live as long as the engine can be
// asked.
void AddTestQuery(Engine& engine, std::string name, std::function<std::string()> answer) {
    auto* added = engine.Service<AddedQueries>();
    if (!added) added = engine.AddService(std::make_unique<AddedQueries>());
    added->Answers[std::move(name)] = std::move(answer);
}

std::string AnswerTestQuery(Engine& engine, const std::string& question) {
    // Float values of the store may be NaN, which JSON cannot hold: replace, never throw.
    return Answer(engine, question).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Brackenholt

#ifdef __EMSCRIPTEN__
// Called by the page between frames (window.brackenholt.query). The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brackenholt_test_query(const char* question) {
    // Static, because the returned pointer refers to this string's buffer, which a local string
    // would free on return. The page must copy the text before asking again.
    static std::string answer;
    // HasCurrent is checked first, since the page may ask before there is an engine to pass on.
    answer = Brackenholt::Engine::HasCurrent() ? Brackenholt::AnswerTestQuery(Brackenholt::Engine::Current(), question)
                                               : std::string("{\"error\": \"the engine has not started\"}");
    return answer.c_str();
}
#endif
