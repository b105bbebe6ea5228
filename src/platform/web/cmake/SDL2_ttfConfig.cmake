include(${CMAKE_CURRENT_LIST_DIR}/WebPrefix.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SDL2Config.cmake)
brackenholt_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a DEPENDS SDL2::SDL2 "${BRACKENHOLT_WEB_PREFIX}/lib/libfreetype.a")
