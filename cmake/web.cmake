# The page (emcmake cmake): the game on the web layer, compiled by Emscripten
# with no port of its own; the page draws the back buffer into a canvas and
# needs neither SDL nor libpng. The shipped levels come compiled from a
# native build (ZANDRIX_WEB_LEVELS, its build/levels folder), since the level
# tool is a program of the build machine.
set(ZANDRIX_WEB_LEVELS "" CACHE PATH "The levels folder of a native build (build/levels)")
if(NOT IS_DIRECTORY "${ZANDRIX_WEB_LEVELS}")
  message(FATAL_ERROR "ZANDRIX_WEB_LEVELS must name a native build's levels folder")
endif()

# Emscripten's optimiser runs on Node and finds Debian's packaged modules
# (acorn) only when NODE_PATH names their folder; every link gets it.
find_path(ZANDRIX_NODE_MODULES acorn/package.json
  PATHS /usr/share/nodejs /usr/lib/nodejs NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZANDRIX_NODE_MODULES)
  message(FATAL_ERROR "Node's acorn module not found (Debian: node-acorn, with emscripten)")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ZANDRIX_NODE_MODULES})

# The state JSON is nlohmann_json's, header only: the build machine's header
# is seen on its own, not with the rest of its include folder.
find_path(ZANDRIX_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZANDRIX_JSON_HEADERS)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: nlohmann-json3-dev)")
endif()
set(zandrix_json_root ${PROJECT_BINARY_DIR}/json-headers)
file(MAKE_DIRECTORY ${zandrix_json_root})
file(CREATE_LINK ${ZANDRIX_JSON_HEADERS}/nlohmann ${zandrix_json_root}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${zandrix_json_root})

# The loaders answer exhausted memory by catching std::bad_alloc; without
# this a failed allocation would end the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(ZANDRIX_PAGE_DIR ${PROJECT_BINARY_DIR}/page)

# zandrix_web_page(): the program's link into the page folder with the
# collections' levels packed into its file system, and the page's sources.
function(zandrix_web_page)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(options
    -sENVIRONMENT=web
    -sASYNCIFY
    "-sASYNCIFY_IMPORTS=['zandrix_web_wait','zandrix_web_load_slot','zandrix_web_store_slot']"
    # Boxes open from dialogs open from the menu: the suspended stack is deep.
    -sASYNCIFY_STACK_SIZE=131072
    -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=0
    # The level files are mostly repeated pixels: the packed file system is
    # kept compressed and unpacked as it is read.
    -sLZ4=1
    "-sEXPORTED_RUNTIME_METHODS=['FS']"
    "SHELL:--js-library ${web}/zandrix-library.js"
    "SHELL:--pre-js ${web}/zandrix-pre.js")
  set(packed)
  foreach(collection IN LISTS ZANDRIX_COLLECTIONS)
    if(NOT IS_DIRECTORY ${ZANDRIX_WEB_LEVELS}/${collection})
      message(FATAL_ERROR "no levels of ${collection} in ${ZANDRIX_WEB_LEVELS}")
    endif()
    list(APPEND options "SHELL:--preload-file ${ZANDRIX_WEB_LEVELS}/${collection}@/${collection}/levels")
    file(GLOB files CONFIGURE_DEPENDS ${ZANDRIX_WEB_LEVELS}/${collection}/*)
    list(APPEND packed ${files})
  endforeach()
  target_link_options(zandrix-web PRIVATE ${options})
  set_target_properties(zandrix-web PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${ZANDRIX_PAGE_DIR}
    LINK_DEPENDS "${web}/zandrix-library.js;${web}/zandrix-pre.js;${packed}")

  set(copied)
  foreach(name index.html zandrix-page.js zandrix-page.css)
    add_custom_command(OUTPUT ${ZANDRIX_PAGE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${web}/${name} ${ZANDRIX_PAGE_DIR}/${name}
      DEPENDS ${web}/${name}
      VERBATIM)
    list(APPEND copied ${ZANDRIX_PAGE_DIR}/${name})
  endforeach()
  add_custom_target(page ALL DEPENDS zandrix-web ${copied})
endfunction()
