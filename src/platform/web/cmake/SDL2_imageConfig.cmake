include(${CMAKE_CURRENT_LIST_DIR}/WebPrefix.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SDL2Config.cmake)
brackenholt_web_library(SDL2_image::SDL2_image libSDL2_image.a DEPENDS SDL2::SDL2)
