# Installs the build into a fresh prefix, then runs the installed game headless from a folder
# that holds no content, so that only the way from <prefix>/bin to the content can find it.
# -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder>
set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "install into ${prefix} failed (${code}):\n${out}${err}")
endif()

foreach(f bin/brackenholt share/applications/brackenholt.desktop share/icons/hicolor/256x256/apps/brackenholt.png
          share/icons/hicolor/64x64/apps/brackenholt.png share/brackenholt/content/scenes
          share/brackenholt/content/sheets/characters.png share/brackenholt/content/sounds)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
file(GLOB_RECURSE stray ${prefix}/share/brackenholt/content/*.cmake ${prefix}/share/brackenholt/content/CMakeFiles/*)
if(stray)
  message(FATAL_ERROR "build files were installed as content: ${stray}")
endif()
file(READ ${prefix}/share/applications/brackenholt.desktop desktop)
if(NOT desktop MATCHES "Exec=brackenholt" OR NOT desktop MATCHES "Icon=brackenholt")
  message(FATAL_ERROR "the desktop entry does not start the game with its icon:\n${desktop}")
endif()

execute_process(COMMAND ${prefix}/bin/brackenholt --headless --frames 30 --seed 3 --data-dir ${WORK_DIR}/data
    --report ${elsewhere}/report.json
  WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed game exited ${code}:\n${out}${err}")
endif()
file(READ ${elsewhere}/report.json report)
if(NOT report MATCHES "\"frames\": 30" OR NOT report MATCHES "\"scene\": \"GameStart\"")
  message(FATAL_ERROR "the installed game's report does not show 30 frames of the start scene:\n${report}")
endif()
message(STATUS "installed into ${prefix}; the game ran 30 frames from ${elsewhere}")
