# Everything the program reads at run time sits in one layout beside its
# executable, the same in any build folder as after `cmake --install`:
#   bin/vantrel
#   share/vantrel/       oerr.txt, VantrelHelp.zip, sandbox/ (scripts and SQL)
# The program finds share/vantrel from its own location (its bin folder's
# sibling), so neither depends on where the build folder or the prefix is.
include(GNUInstallDirs)
set(VZ_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/vantrel)
set(VZ_DATA_DIR ${CMAKE_BINARY_DIR}/${VZ_DATA_SUBDIR})
file(MAKE_DIRECTORY ${VZ_DATA_DIR})
add_custom_target(vz_runtime ALL)

# vz_stage(<target> <source dir> <folder below share/vantrel, or ".">
#          <relative files>...)
#   Copies the files (keeping their modes, so scripts stay executable) into
#   the staged layout on every build where they changed.
function(vz_stage target srcdir dest)
  set(outs "")
  foreach(f ${ARGN})
    cmake_path(SET out NORMALIZE "${VZ_DATA_DIR}/${dest}/${f}")
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E copy ${srcdir}/${f} ${out}
                       DEPENDS ${srcdir}/${f} VERBATIM)
    list(APPEND outs ${out})
  endforeach()
  add_custom_target(${target} DEPENDS ${outs})
  add_dependencies(vz_runtime ${target})
endfunction()

# The staged folder is installed as it stands, modes included.
install(DIRECTORY ${VZ_DATA_DIR}/ DESTINATION ${VZ_DATA_SUBDIR} USE_SOURCE_PERMISSIONS)
