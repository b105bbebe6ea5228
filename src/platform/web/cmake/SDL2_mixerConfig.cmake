include(${CMAKE_CURRENT_LIST_DIR}/WebPrefix.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SDL2Config.cmake)
# By path: -lSDL2_mixer would mean emscripten's own port, which downloads.
brackenholt_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a DEPENDS SDL2::SDL2)
