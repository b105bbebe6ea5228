# Music: every content/music/<Name>.json song is played by the musicgen sequencer into
# ${CONTENT_OUT}/music/<Name>.ogg, a loop the game's mixer repeats at the exact sample. Only
# the Ogg files go to the content folder.
file(GLOB SONGS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/music/*.json)
foreach(song ${SONGS})
  get_filename_component(name ${song} NAME_WE)
  set(ogg ${CONTENT_OUT}/music/${name}.ogg)
  add_custom_command(OUTPUT ${ogg}
    COMMAND musicgen ${song} ${ogg}
    DEPENDS musicgen ${song}
    COMMENT "Composing music ${name}"
    VERBATIM)
  list(APPEND CONTENT_OUTPUTS ${ogg})
endforeach()
