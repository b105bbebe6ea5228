#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace Brackenholt {

void RoutineRunner::Start(Routine routine, ObjectHandle host, std::uint64_t frame) {
    if (!host.IsAlive()) return;
    routine.Resume();
    if (!routine.Done()) mRoutines.push_back(Entry{std::move(routine), host, frame});
}

void RoutineRunner::ResumeAll(std::uint64_t frame, const World* frozen) {
    // A routine that already ran this frame (it started in it) waits for the next one.
    std::size_t count = mRoutines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!mRoutines[i].Host.IsAlive() || mRoutines[i].LastFrame == frame) continue;
        if (frozen && frozen->IsHeld(*mRoutines[i].Host.Get())) continue;
        mRoutines[i].LastFrame = frame;
        Routine body = std::move(mRoutines[i].Body);  // the vector may grow while it runs
        body.Resume();
        mRoutines[i].Body = std::move(body);
    }
    std::erase_if(mRoutines, [](const Entry& e) { return e.Body.Done() || !e.Host.IsAlive(); });
}

}  // namespace Brackenholt
