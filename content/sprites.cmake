# Sprite sheets: every content/sprites/*.sprite source is packed by the spritepack tool into
# ${CONTENT_OUT}/sheets/<sheet>.png + <sheet>.json. The sheet list must match the sources;
# the tool fails when a source adds a sheet that is not listed here.
set(SPRITE_SHEETS characters items ground ui Icon)
file(GLOB SPRITE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/sprites/*.sprite ${CMAKE_CURRENT_SOURCE_DIR}/sprites/*.palette)
set(SPRITE_OUTPUTS)
foreach(sheet ${SPRITE_SHEETS})
  list(APPEND SPRITE_OUTPUTS ${CONTENT_OUT}/sheets/${sheet}.png ${CONTENT_OUT}/sheets/${sheet}.json)
endforeach()
set(SPRITE_SOURCE_FILES ${SPRITE_SOURCES})
list(FILTER SPRITE_SOURCE_FILES INCLUDE REGEX "\\.sprite$")
list(JOIN SPRITE_SHEETS "," SPRITE_SHEET_LIST)
add_custom_command(OUTPUT ${SPRITE_OUTPUTS}
  COMMAND spritepack --out ${CONTENT_OUT}/sheets --sheets ${SPRITE_SHEET_LIST} ${SPRITE_SOURCE_FILES}
  DEPENDS spritepack ${SPRITE_SOURCES}
  COMMENT "Packing sprite sheets"
  VERBATIM)
list(APPEND CONTENT_OUTPUTS ${SPRITE_OUTPUTS})
