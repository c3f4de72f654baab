# The version lives in project() alone; the programs read it from a header
# the build makes.
configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/version.h.in
  ${PROJECT_BINARY_DIR}/generated/zandrix/version.h @ONLY)
add_library(zandrix_version INTERFACE)
target_include_directories(zandrix_version INTERFACE $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>)
