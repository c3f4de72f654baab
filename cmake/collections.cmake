# The collections and the save slot's files are named once, in the code that
# uses them (the launcher's Collections, the game's SaveSlotFiles); the
# distribution, the install rules and the tests take their lists from there.
file(STRINGS ${PROJECT_SOURCE_DIR}/launcher/launcher.h collections_line
  REGEX [[^constexpr std::array<std::string_view, [0-9]+> Collections = ]])
string(REGEX MATCHALL [["[a-z]+"]] ZANDRIX_COLLECTIONS "${collections_line}")
string(REPLACE "\"" "" ZANDRIX_COLLECTIONS "${ZANDRIX_COLLECTIONS}")

file(STRINGS ${PROJECT_SOURCE_DIR}/game/levels/levels.h slot_lines
  REGEX [[^constexpr const char\* (SaveSlotPath|SaveSlotMarkerPath|UserLevelPath|UserSubLevelPath) = ]])
string(REGEX MATCHALL [[\\\\[a-z0-9_]+\.(bin|sup)"]] slot_names "${slot_lines}")
set(ZANDRIX_SAVE_SLOT_FILES)
foreach(name IN LISTS slot_names)
  string(REGEX REPLACE [[^\\\\(.*)"$]] [[\1]] name "${name}")
  list(APPEND ZANDRIX_SAVE_SLOT_FILES ${name})
endforeach()

list(LENGTH ZANDRIX_COLLECTIONS collection_count)
list(LENGTH ZANDRIX_SAVE_SLOT_FILES slot_count)
if(NOT collection_count EQUAL 3 OR NOT slot_count EQUAL 4)
  message(FATAL_ERROR "cannot read the collections (${ZANDRIX_COLLECTIONS}) or the save slot's "
                      "files (${ZANDRIX_SAVE_SLOT_FILES}) from the code")
endif()
