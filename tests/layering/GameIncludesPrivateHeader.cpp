// Built as a game file is: including the physics backend must stop the compiler.
#include "platform/physics/PhysicsBackend.h"
