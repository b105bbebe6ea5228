include(${CMAKE_CURRENT_LIST_DIR}/WebPrefix.cmake)
brackenholt_web_library(box2d::box2d libbox2d.a)
