#include "platform/core/Routine.h"

#include <algorithm>

namespace Brackenholt {

void RoutineRunner::Start(Routine routine, ObjectHandle host) {
    if (!host.IsAlive()) return;
    routine.Resume();
    if (!routine.Done()) mRoutines.push_back(Entry{std::move(routine), host});
}

void RoutineRunner::ResumeAll() {
    // Routines started during this pass wait for the next frame.
    std::size_t count = mRoutines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!mRoutines[i].Host.IsAlive()) continue;
        Routine body = std::move(mRoutines[i].Body);  // the vector may grow while it runs
        body.Resume();
        mRoutines[i].Body = std::move(body);
    }
    std::erase_if(mRoutines, [](const Entry& e) { return e.Body.Done() || !e.Host.IsAlive(); });
}

}  // namespace Brackenholt
