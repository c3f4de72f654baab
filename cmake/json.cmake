# nlohmann_json is header-only. A cross build takes the same headers from the
# build machine, but only them: its package would put all of /usr/include
# ahead of the target system's own headers.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3 REQUIRED)
  return()
endif()
find_path(ZANDRIX_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(zandrix_json_root ${PROJECT_BINARY_DIR}/cross-include/json)
file(MAKE_DIRECTORY ${zandrix_json_root})
file(CREATE_LINK ${ZANDRIX_JSON_INCLUDE}/nlohmann ${zandrix_json_root}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${zandrix_json_root})
