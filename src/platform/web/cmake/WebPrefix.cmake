# Imported targets over the static libraries that scripts/web builds from Debian sources into
# BRACKENHOLT_WEB_PREFIX; the package configs next to this file give them Debian's target names.
include_guard(GLOBAL)

if(NOT BRACKENHOLT_WEB_PREFIX OR NOT EXISTS "${BRACKENHOLT_WEB_PREFIX}/lib")
  message(FATAL_ERROR "BRACKENHOLT_WEB_PREFIX (${BRACKENHOLT_WEB_PREFIX}) holds no libraries: build with scripts/web")
endif()

# brackenholt_web_library(TARGET LIBFILE [DEPENDS targets-or-files...])
function(brackenholt_web_library target file)
  if(TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(path "${BRACKENHOLT_WEB_PREFIX}/lib/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: rebuild the web dependencies with scripts/web")
  endif()
  add_library(${target} STATIC IMPORTED)
  # -I, not -isystem: emcc puts the sysroot's SDL 1.2 headers on the system path, before ours.
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${path}"
    IMPORTED_NO_SYSTEM TRUE
    INTERFACE_INCLUDE_DIRECTORIES "${BRACKENHOLT_WEB_PREFIX}/include/SDL2;${BRACKENHOLT_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${ARG_DEPENDS}")
endfunction()
