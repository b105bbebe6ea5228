// Built as a game file is (the game's include root and usage of the engine, nothing more):
// the public headers, those that lean on private ones inside included, must compile.
#include "platform/core/ObservableValue.h"
#include "platform/core/Signal.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace Brackenholt {

int LayeringProbePublic() {
    Signal<int> signal;
    ObservableValue<int> value(1);
    return static_cast<int>(signal.SubscriberCount()) + value.Value();
}

}  // namespace Brackenholt
