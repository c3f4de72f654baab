# The page (emcmake cmake): the game on the web layer, compiled by Emscripten
# with no port of its own; the page draws the back buffer into a canvas and
# needs neither SDL nor libpng. The shipped levels come compiled from a
# native build (ZANDRIX_WEB_LEVELS, its build/levels folder), since the level
# tool is a program of the build machine.
set(ZANDRIX_WEB_LEVELS "" CACHE PATH "The levels folder of a native build (build/levels)")
if(NOT IS_DIRECTORY "${ZANDRIX_WEB_LEVELS}")
  message(FATAL_ERROR "ZANDRIX_WEB_LEVELS must name a native build's levels folder")
endif()
# The installed page's icons are the desktop's, drawn by the same native build.
get_filename_component(zandrix_native_build "${ZANDRIX_WEB_LEVELS}" DIRECTORY)
set(ZANDRIX_WEB_ICONS "${zandrix_native_build}/icons" CACHE PATH
  "The icons folder of a native build (build/icons, its desktop_icons target)")
set(ZANDRIX_WEB_ICON_SIZES 32 48 64 128 256)
foreach(size IN LISTS ZANDRIX_WEB_ICON_SIZES)
  if(NOT EXISTS "${ZANDRIX_WEB_ICONS}/zandrix-${size}.png")
    message(FATAL_ERROR "no zandrix-${size}.png in ${ZANDRIX_WEB_ICONS}: build the native desktop_icons")
  endif()
endforeach()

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
option(ZANDRIX_WEB_TEST_HOOKS "The page with the browser tests' hooks (window.zandrixTest)" OFF)

# The page comes over the network: what runs seldom (the player's progress,
# the hint's push search, the launcher, the boxes and dialogs, the state the
# tests read, the levels' loading, the sound's synthesizer) is compiled for
# size; the layers every tick runs through keep full speed (and of the shell
# the files each tick runs through, named in zandrix_web_page()), given their
# flags there, and so does the link's optimiser.
string(REPLACE "-O3" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
set(ZANDRIX_WEB_SPEED_LAYERS zandrix_world zandrix_sprite zandrix_grid zandrix_simulation
    zandrix_render zandrix_platform_web)

# zandrix_web_page(): the program's link into the page folder with the
# collections' levels packed into its file system, and the page's sources.
function(zandrix_web_page)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(options
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    "SHELL:--js-library ${web}/zandrix-library.js"
    "SHELL:--pre-js ${web}/zandrix-pre.js")
  # The page's program, and in a test build beside it the shipped one.
  set(programs zandrix-web)
  if(TARGET zandrix-web-shipped)
    list(APPEND programs zandrix-web-shipped)
  endif()
  foreach(program IN LISTS programs)
    target_link_options(${program} PRIVATE ${options})
    set_property(TARGET ${program} PROPERTY LINK_DEPENDS "${web}/zandrix-library.js;${web}/zandrix-pre.js")
    if(CMAKE_BUILD_TYPE STREQUAL "Release")
      target_link_options(${program} PRIVATE -O3)
    endif()
  endforeach()
  set_target_properties(zandrix-web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZANDRIX_PAGE_DIR})
  if(ZANDRIX_WEB_TEST_HOOKS)
    target_compile_definitions(zandrix-web PRIVATE ZANDRIX_WEB_TEST_HOOKS)
    set_target_properties(zandrix-web-shipped PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/shipped OUTPUT_NAME zandrix-web)
  endif()
  # The page's download has a budget, which the level editor and the opening
  # of puzzle files would pass: the page plays without them (its menu's box
  # of the editor says so; no program of the page names a file to open).
  target_compile_definitions(zandrix_shell PRIVATE ZANDRIX_WITHOUT_EDITOR)
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    foreach(layer IN LISTS ZANDRIX_WEB_SPEED_LAYERS)
      target_compile_options(${layer} PRIVATE -O3)
    endforeach()
    # Of the shell, only the files each tick runs through keep full speed;
    # the rest runs as the player asks (start-up, a key's answer, the menu,
    # the boxes' requests, the screens, the bindings) and is compiled for
    # size as the boxes are.
    set(shell ${PROJECT_SOURCE_DIR}/game/shell)
    set_source_files_properties(${shell}/answers.cpp ${shell}/aids.cpp ${shell}/sound.cpp
      ${shell}/window_procedure.cpp
      TARGET_DIRECTORY zandrix_shell PROPERTIES COMPILE_OPTIONS -O3)
  endif()

  # The levels, packed by us: the page unpacks them before the program starts.
  # Their Brotli form is a fifth of the gzip one, for browsers and servers
  # that take it (web/zandrix-pre.js).
  find_program(ZANDRIX_GZIP gzip REQUIRED)
  find_program(ZANDRIX_BROTLI brotli)
  if(NOT ZANDRIX_BROTLI)
    message(STATUS "brotli not found (Debian: brotli): the page gets no .br files")
  endif()
  set(packed)
  foreach(collection IN LISTS ZANDRIX_COLLECTIONS)
    if(NOT IS_DIRECTORY ${ZANDRIX_WEB_LEVELS}/${collection})
      message(FATAL_ERROR "no levels of ${collection} in ${ZANDRIX_WEB_LEVELS}")
    endif()
    file(GLOB files CONFIGURE_DEPENDS ${ZANDRIX_WEB_LEVELS}/${collection}/*)
    list(APPEND packed ${files})
  endforeach()
  string(REPLACE ";" "," collections_arg "${ZANDRIX_COLLECTIONS}")
  string(REPLACE ";" "," save_slot_arg "${ZANDRIX_SAVE_SLOT_FILES}")
  set(levels_archive ${ZANDRIX_PAGE_DIR}/zandrix-levels.tar.gz)
  set(levels_outputs ${levels_archive})
  set(brotli_arg)
  if(ZANDRIX_BROTLI)
    list(APPEND levels_outputs ${ZANDRIX_PAGE_DIR}/zandrix-levels.tar.br)
    set(brotli_arg -DBROTLI=${ZANDRIX_BROTLI})
  endif()
  add_custom_command(OUTPUT ${levels_outputs}
    COMMAND ${CMAKE_COMMAND} -DLEVELS=${ZANDRIX_WEB_LEVELS} -DCOLLECTIONS=${collections_arg}
      -DSAVE_SLOT_FILES=${save_slot_arg} -DWORK=${PROJECT_BINARY_DIR}/levels-packing
      -DOUTPUT=${levels_archive} -DGZIP=${ZANDRIX_GZIP} ${brotli_arg}
      -P ${PROJECT_SOURCE_DIR}/cmake/web-pack.cmake
    DEPENDS ${packed} ${PROJECT_SOURCE_DIR}/cmake/web-pack.cmake
    COMMENT "Packing the page's levels"
    VERBATIM)

  # The page's script: with its test hooks in a test build, without them
  # in the shipped page.
  set(page_script ${ZANDRIX_PAGE_DIR}/zandrix-page.js)
  if(ZANDRIX_WEB_TEST_HOOKS)
    add_custom_command(OUTPUT ${page_script}
      COMMAND ${CMAKE_COMMAND} -E copy ${web}/zandrix-page.js ${page_script}
      DEPENDS ${web}/zandrix-page.js
      VERBATIM)
  else()
    find_program(ZANDRIX_SED sed REQUIRED)
    add_custom_command(OUTPUT ${page_script}
      COMMAND ${ZANDRIX_SED} -e "/@test-hooks-begin/,/@test-hooks-end/d" ${web}/zandrix-page.js > ${page_script}
      DEPENDS ${web}/zandrix-page.js
      VERBATIM)
  endif()
  set(copied ${page_script})
  foreach(name index.html zandrix-page.css zandrix.webmanifest)
    add_custom_command(OUTPUT ${ZANDRIX_PAGE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${web}/${name} ${ZANDRIX_PAGE_DIR}/${name}
      DEPENDS ${web}/${name}
      VERBATIM)
    list(APPEND copied ${ZANDRIX_PAGE_DIR}/${name})
  endforeach()
  set(icons)
  foreach(size IN LISTS ZANDRIX_WEB_ICON_SIZES)
    set(icon ${ZANDRIX_PAGE_DIR}/icons/zandrix-${size}.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E copy ${ZANDRIX_WEB_ICONS}/zandrix-${size}.png ${icon}
      DEPENDS ${ZANDRIX_WEB_ICONS}/zandrix-${size}.png
      VERBATIM)
    list(APPEND icons icons/zandrix-${size}.png)
    list(APPEND copied ${icon})
  endforeach()
  # The licence the footer links, and the screenshots the AppStream metadata
  # names, served beside the page.
  add_custom_command(OUTPUT ${ZANDRIX_PAGE_DIR}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${ZANDRIX_PAGE_DIR}/LICENSE.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
    VERBATIM)
  list(APPEND copied ${ZANDRIX_PAGE_DIR}/LICENSE.txt)
  file(GLOB screenshots CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/screenshots/*.png)
  foreach(screenshot IN LISTS screenshots)
    get_filename_component(name ${screenshot} NAME)
    add_custom_command(OUTPUT ${ZANDRIX_PAGE_DIR}/screenshots/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${screenshot} ${ZANDRIX_PAGE_DIR}/screenshots/${name}
      DEPENDS ${screenshot}
      VERBATIM)
    list(APPEND copied ${ZANDRIX_PAGE_DIR}/screenshots/${name})
  endforeach()

  # The service worker keeps what the page needs to play with no network; its
  # name for the cache changes with any of these files.
  set(kept index.html zandrix-page.js zandrix-page.css zandrix.webmanifest LICENSE.txt
    zandrix-web.js zandrix-web.wasm zandrix-levels.tar.gz ${icons})
  set(kept_files)
  foreach(name IN LISTS kept)
    list(APPEND kept_files ${ZANDRIX_PAGE_DIR}/${name})
  endforeach()
  list(REMOVE_ITEM kept_files ${ZANDRIX_PAGE_DIR}/zandrix-web.wasm)  # made by the link, as below
  string(REPLACE ";" "," kept_arg "${kept}")
  set(service_worker ${ZANDRIX_PAGE_DIR}/zandrix-service-worker.js)
  add_custom_command(OUTPUT ${service_worker}
    COMMAND ${CMAKE_COMMAND} -DPAGE=${ZANDRIX_PAGE_DIR} -DFILES=${kept_arg}
      -DTEMPLATE=${web}/zandrix-service-worker.js.in -DOUTPUT=${service_worker}
      -P ${PROJECT_SOURCE_DIR}/cmake/web-service-worker.cmake
    DEPENDS ${kept_files} zandrix-web ${web}/zandrix-service-worker.js.in
      ${PROJECT_SOURCE_DIR}/cmake/web-service-worker.cmake
    COMMENT "Writing the page's service worker"
    VERBATIM)
  list(APPEND copied ${service_worker})

  # Beside each text file of the page its precompressed forms, for servers
  # that serve them (gzip_static, brotli_static, or by content negotiation):
  # .gz always, .br when Debian's brotli is installed. The levels' archive and
  # the pictures are compressed already.
  set(compressed)
  foreach(name index.html zandrix-page.js zandrix-page.css zandrix.webmanifest zandrix-service-worker.js
      LICENSE.txt zandrix-web.js zandrix-web.wasm)
    set(file ${ZANDRIX_PAGE_DIR}/${name})
    set(outputs ${file}.gz)
    set(commands COMMAND ${ZANDRIX_GZIP} -9nkf ${file})
    if(ZANDRIX_BROTLI)
      list(APPEND outputs ${file}.br)
      list(APPEND commands COMMAND ${ZANDRIX_BROTLI} -q 11 -kf ${file})
    endif()
    # The wasm comes out of the link beside zandrix-web.js, with no rule of
    # its own: it is reached through the target, whose file changes with it.
    set(sources ${file})
    if(name STREQUAL "zandrix-web.wasm")
      set(sources)
    endif()
    add_custom_command(OUTPUT ${outputs} ${commands}
      DEPENDS ${sources} zandrix-web
      VERBATIM)
    list(APPEND compressed ${outputs})
  endforeach()
  add_custom_target(page ALL DEPENDS zandrix-web ${copied} ${levels_outputs} ${compressed})
endfunction()
