include(${CMAKE_CURRENT_LIST_DIR}/WebPrefix.cmake)
brackenholt_web_library(fmt::fmt libfmt.a)
