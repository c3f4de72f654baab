# The resource section of a Windows program: the icon set drawn by our own
# icon tool, the version information from project(), and the manifest
# (per-monitor pixel density, the common controls of the system's own look,
# no elevation).
#
# The icon file is written by the Linux build's write-icon-png when there is
# one (its PNGs are compressed by libpng), else by this build's, under the
# emulator (its PNGs are stored).
set(zandrix_resources_dir ${PROJECT_BINARY_DIR}/resources)
set(zandrix_icon_file ${zandrix_resources_dir}/zandrix.ico)
set(zandrix_linux_icon_tool "${ZANDRIX_LINUX_BUILD}/tools/write-icon-png")
if(ZANDRIX_LINUX_BUILD AND EXISTS ${zandrix_linux_icon_tool})
  set(zandrix_icon_command ${zandrix_linux_icon_tool})
  set(zandrix_icon_depends ${zandrix_linux_icon_tool})
else()
  set(zandrix_icon_command write-icon-png)
  set(zandrix_icon_depends write-icon-png)
endif()
add_custom_command(OUTPUT ${zandrix_icon_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zandrix_resources_dir}
  COMMAND ${zandrix_icon_command} --ico ${zandrix_icon_file}
  DEPENDS ${zandrix_icon_depends}
  COMMENT "Drawing the Windows icon set"
  VERBATIM)
add_custom_target(windows_icon DEPENDS ${zandrix_icon_file})

set(ZANDRIX_RC_MINOR ${PROJECT_VERSION_MINOR})
set(ZANDRIX_RC_PATCH ${PROJECT_VERSION_PATCH})
if(NOT ZANDRIX_RC_MINOR)
  set(ZANDRIX_RC_MINOR 0)
endif()
if(NOT ZANDRIX_RC_PATCH)
  set(ZANDRIX_RC_PATCH 0)
endif()
set(ZANDRIX_RC_VERSION4 ${PROJECT_VERSION_MAJOR}.${ZANDRIX_RC_MINOR}.${ZANDRIX_RC_PATCH}.0)
set(ZANDRIX_RC_MANIFEST ${zandrix_resources_dir}/zandrix.manifest)
configure_file(${PROJECT_SOURCE_DIR}/programs/windows/zandrix.manifest.in ${ZANDRIX_RC_MANIFEST} @ONLY)

# zandrix_windows_resources(TARGET DESCRIPTION)
function(zandrix_windows_resources target description)
  set(ZANDRIX_RC_NAME ${target})
  set(ZANDRIX_RC_FILE ${target}.exe)
  set(ZANDRIX_RC_DESCRIPTION "${description}")
  set(ZANDRIX_RC_ICON ${zandrix_icon_file})
  set(rc ${zandrix_resources_dir}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/programs/windows/resources.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${zandrix_icon_file};${ZANDRIX_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} windows_icon)
endfunction()
