# Sounds: every content/sounds/<Name>.json parameter file is synthesized by the sfxgen tool
# into ${CONTENT_OUT}/sounds/<Name>.ogg (and <Name>.2.ogg, ... for its extra takes), levelled
# to the loudness targets of content/sounds/mix/targets.json. Ogg Vorbis, not WAV: the web
# page fetches every sound. Only the clips go to the content folder.
file(GLOB SOUND_PARAMS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sounds/*.json)
set(SOUND_TARGETS ${CMAKE_CURRENT_SOURCE_DIR}/sounds/mix/targets.json)
foreach(params ${SOUND_PARAMS})
  get_filename_component(name ${params} NAME_WE)
  # The takes are known here so that each file is an output the build can track.
  file(READ ${params} text)
  string(JSON takes ERROR_VARIABLE no_takes LENGTH "${text}" variants pitchSteps)
  if(no_takes)
    set(takes 1)
  endif()
  set(clips ${CONTENT_OUT}/sounds/${name}.ogg)
  # The WAVs of older builds would be packed and played beside the new clips.
  set(stale ${CONTENT_OUT}/sounds/${name}.wav)
  foreach(take RANGE 2 ${takes})
    if(take GREATER 1)
      list(APPEND clips ${CONTENT_OUT}/sounds/${name}.${take}.ogg)
      list(APPEND stale ${CONTENT_OUT}/sounds/${name}.${take}.wav)
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${params})
  add_custom_command(OUTPUT ${clips}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${stale}
    COMMAND sfxgen ${params} ${CONTENT_OUT}/sounds/${name}.ogg --targets ${SOUND_TARGETS}
    DEPENDS sfxgen ${params} ${SOUND_TARGETS}
    COMMENT "Synthesizing sound ${name}"
    VERBATIM)
  list(APPEND CONTENT_OUTPUTS ${clips})
endforeach()
