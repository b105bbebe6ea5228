include(${CMAKE_CURRENT_LIST_DIR}/WebPrefix.cmake)
brackenholt_web_library(SDL2::SDL2 libSDL2.a)
