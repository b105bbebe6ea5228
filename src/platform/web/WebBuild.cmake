# The browser build (emcmake). The libraries come from BRACKENHOLT_WEB_PREFIX, built by
# scripts/web from Debian sources, never from Debian's own packages (no -I/usr/include). The
# build tools must run on this machine, so the content comes ready-made from a native build.
set(BRACKENHOLT_WEB_PREFIX "" CACHE PATH "Prefix of the web libraries built by scripts/web")
set(BRACKENHOLT_WEB_CONTENT "" CACHE PATH "The content folder made by a native build")
set(BRACKENHOLT_WEB_FONT "" CACHE FILEPATH "The font file packed into the page")

foreach(input BRACKENHOLT_WEB_CONTENT BRACKENHOLT_WEB_FONT)
  if(NOT ${input} OR NOT EXISTS "${${input}}")
    message(FATAL_ERROR "${input} (${${input}}) does not exist: build with scripts/web")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/cmake/WebPrefix.cmake)

set(BRACKENHOLT_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(BRACKENHOLT_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# Without it every throw, nlohmann-json's parse errors included, ends the program.
add_compile_options(-fwasm-exceptions)
# libc++ 13 has only <experimental/coroutine>, which clang 14 calls deprecated at every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)

foreach(pkg SDL2 SDL2_image SDL2_ttf SDL2_mixer box2d fmt nlohmann_json)
  set(${pkg}_DIR "${CMAKE_CURRENT_LIST_DIR}/cmake" CACHE PATH "" FORCE)
endforeach()
set(SQLite3_INCLUDE_DIR "${BRACKENHOLT_WEB_PREFIX}/include" CACHE PATH "" FORCE)
set(SQLite3_LIBRARY "${BRACKENHOLT_WEB_PREFIX}/lib/libsqlite3.a" CACHE FILEPATH "" FORCE)

# Debian's ImGui comes through pkg-config; here the same target name over the prefix's build.
add_library(PkgConfig::IMGUI STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::IMGUI PROPERTIES
  IMPORTED_LOCATION "${BRACKENHOLT_WEB_PREFIX}/lib/libimgui.a"
  IMPORTED_NO_SYSTEM TRUE
  INTERFACE_INCLUDE_DIRECTORIES "${BRACKENHOLT_WEB_PREFIX}/include/imgui;${BRACKENHOLT_WEB_PREFIX}/include/SDL2")

# The content target of a native build, standing in for the one of content/CMakeLists.txt.
add_custom_target(brackenholt_content)

set(BRACKENHOLT_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")
# SDL's audio code calls these from inline JS, which the linker cannot see. In a response file,
# since their $ would not survive CMake's quoting for Ninja and the shell.
set(BRACKENHOLT_WEB_LINK_RESPONSE "${PROJECT_BINARY_DIR}/web-link-flags.rsp")
file(WRITE "${BRACKENHOLT_WEB_LINK_RESPONSE}"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")

# Code that runs at start-up, on a menu or once a run, is compiled for size; the frame's own
# work (the core, physics, drawing, the arena and its weapons) stays at -O3, where -Os
# costs the crowd's frame about two thirds more time.
set(BRACKENHOLT_WEB_SIZE_FOLDERS
  "platform/app;platform/audio;platform/content;platform/debug;platform/store;platform/web;flow;progression;ui;settings;devtools;state;audio;controls"
  CACHE STRING "Source folders below src/ that the web build compiles with -Os")

function(brackenholt_web_size_folders)
  foreach(lib brackenholt_game brackenholt_platform)
    get_target_property(sources ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    set(cold)
    foreach(src ${sources})
      file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${src}")
      foreach(folder ${BRACKENHOLT_WEB_SIZE_FOLDERS})
        if(rel MATCHES "^${folder}/")
          list(APPEND cold "${src}")
        endif()
      endforeach()
    endforeach()
    if(cold)
      set_source_files_properties(${cold} DIRECTORY "${dir}" PROPERTIES COMPILE_OPTIONS "-Os")
    endif()
  endforeach()
endfunction()

# brackenholt_web_page(TARGET PAGE): links TARGET as <output>/TARGET.js + .wasm + .data with
# the content and the font packed in, next to a copy of the PAGE (html) as index.html.
function(brackenholt_web_page target page)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/web")
  if(target STREQUAL "brackenholt")
    set(out "${PROJECT_BINARY_DIR}/web")
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}" SUFFIX ".js")
  target_link_options(${target} PRIVATE
    # wasm-opt for size: about 19 KB less gzip, with no slower frame measured.
    -Os
    -fwasm-exceptions
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    "SHELL:@${BRACKENHOLT_WEB_LINK_RESPONSE}"
    -sENVIRONMENT=web
    # Browser tests ask the running engine through window.brackenholt.query (PagePrelude.js).
    -sEXPORTED_RUNTIME_METHODS=ccall
    "SHELL:--js-library ${BRACKENHOLT_WEB_DIR}/BrowserLibrary.js"
    "SHELL:--pre-js ${BRACKENHOLT_WEB_DIR}/PagePrelude.js"
    "SHELL:--preload-file ${BRACKENHOLT_WEB_CONTENT}@/content"
    # The native content folder is also a CMake build folder.
    "SHELL:--exclude-file */CMakeFiles"
    "SHELL:--exclude-file */cmake_install.cmake"
    # The music comes after the first frame, as a package of its own (below).
    "SHELL:--exclude-file */music"
    "SHELL:--preload-file ${BRACKENHOLT_WEB_FONT}@/fonts/game-font.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${BRACKENHOLT_WEB_DIR}/BrowserLibrary.js" "${BRACKENHOLT_WEB_DIR}/PagePrelude.js" "${BRACKENHOLT_WEB_FONT}")
  # The packed content must follow edits of the native content folder.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${BRACKENHOLT_WEB_CONTENT}/*")
  list(FILTER content_files EXCLUDE REGEX "/CMakeFiles/|/cmake_install\\.cmake$")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files})
  configure_file("${page}" "${out}/index.html" COPYONLY)
  if(target STREQUAL "brackenholt")
    # The page fetches this package once the game shows its first frame (PagePrelude.js).
    file(GLOB music_files CONFIGURE_DEPENDS "${BRACKENHOLT_WEB_CONTENT}/music/*")
    add_custom_command(OUTPUT "${out}/brackenholt-music.data" "${out}/brackenholt-music.js"
      COMMAND python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" "${out}/brackenholt-music.data"
              --preload "${BRACKENHOLT_WEB_CONTENT}/music@/content/music" --no-node
              "--js-output=${out}/brackenholt-music.js"
      DEPENDS ${music_files}
      VERBATIM)
    add_custom_target(brackenholt_music DEPENDS "${out}/brackenholt-music.data" "${out}/brackenholt-music.js")
    add_dependencies(${target} brackenholt_music)
  endif()
endfunction()
