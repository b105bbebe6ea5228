# Sounds: every content/sounds/<Name>.json parameter file is synthesized by the sfxgen tool
# into ${CONTENT_OUT}/sounds/<Name>.wav. Only the WAVs go to the content folder.
file(GLOB SOUND_PARAMS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sounds/*.json)
foreach(params ${SOUND_PARAMS})
  get_filename_component(name ${params} NAME_WE)
  set(wav ${CONTENT_OUT}/sounds/${name}.wav)
  add_custom_command(OUTPUT ${wav}
    COMMAND sfxgen ${params} ${wav}
    DEPENDS sfxgen ${params}
    COMMENT "Synthesizing sound ${name}"
    VERBATIM)
  list(APPEND CONTENT_OUTPUTS ${wav})
endforeach()
