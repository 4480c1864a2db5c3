# Compiler launcher, linker and warnings shared by every target.

find_program(VZ_CCACHE ccache)
if(VZ_CCACHE)
  # The precompiled header is stable, so ccache may trust it; the base dir and
  # prefix map let fresh clones in other folders hit the same cache entries.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      ${VZ_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

find_program(VZ_MOLD mold)
if(VZ_MOLD)
  add_link_options(-fuse-ld=mold)
else()
  include(CheckCXXSourceCompiles)
  add_link_options(-fuse-ld=gold)
endif()

add_compile_options(
  -Wall -Wextra
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-copy>)
