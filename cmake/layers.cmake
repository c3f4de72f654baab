# Every layer is a library of its own with its own include root. A layer's
# root holds links to its folder's headers only, so a file sees the headers
# of its own layer and of the layers it links, and an include that runs back
# up (a rule into the shell, the game into a backend) fails to compile.

# Warnings for our own code; -Werror only when asked (our scripts and CI do,
# packagers need not).
add_library(zandrix_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(zandrix_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    $<$<BOOL:${ZANDRIX_WERROR}>:-Werror>)
endif()

# zandrix_expose_headers(TARGET FOLDERS...): the FOLDERS' headers become
# visible to TARGET and to whatever links it, under their path from the
# project root. A header named *_local.h is the folder's own: TARGET sees it,
# what links TARGET does not.
function(zandrix_expose_headers target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  set(local_root ${PROJECT_BINARY_DIR}/layers/${target}.local)
  file(REMOVE_RECURSE ${root} ${local_root})
  foreach(folder IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder} ${local_root}/${folder})
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      if(name MATCHES "_local\\.h$")
        file(CREATE_LINK ${header} ${local_root}/${folder}/${name} SYMBOLIC COPY_ON_ERROR)
      else()
        file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC COPY_ON_ERROR)
      endif()
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>
    PRIVATE $<BUILD_INTERFACE:${local_root}>)
endfunction()

# zandrix_layer(TARGET FOLDER [HEADERS_OF folder] [PUBLIC deps...] [PRIVATE deps...]):
# a static library of FOLDER's sources with FOLDER's headers as its
# interface. HEADERS_OF names a folder whose headers FOLDER implements as
# well: another system's version of the same layer.
function(zandrix_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "HEADERS_OF" "PUBLIC;PRIVATE")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  zandrix_expose_headers(${target} ${folder} ${layer_HEADERS_OF})
  target_link_libraries(${target} PUBLIC ${layer_PUBLIC} PRIVATE zandrix_warnings ${layer_PRIVATE})
endfunction()

# zandrix_program(TARGET SOURCES... LINKS deps...): a program of ours; it may
# include any header of the layers it links.
function(zandrix_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LINKS")
  add_executable(${target} ${program_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE zandrix_warnings ${program_LINKS})
endfunction()
