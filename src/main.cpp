#include <cstdio>

#include "platform/core/Engine.h"

int main() {
    Brackenholt::Engine engine;
    engine.GetWorld().RegisterScene("Empty", [](Brackenholt::World& w) { w.CreateObject("root"); });
    engine.Boot("Empty");
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60.0f);
    std::printf("%zu\n", engine.GetWorld().ObjectCount());
    return 0;
}
