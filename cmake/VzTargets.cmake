# vz_library(<name> [WINDOWS] [DEPS <target>...])
#   One static library per folder, made of every .cpp below the folder that
#   calls it. WINDOWS links the whole toolkit and shares the precompiled
#   header; without it only wxBase is linked, so its tests need no display.
#   A folder with no sources yet becomes an interface target, so dependents
#   can name it before it holds code.
#
# vz_tests(<name> [DEPS <target>...])
#   Test files in the calling folder, grouped into executables by suffix:
#     *_test.cpp        test_<name>          no display, no database
#     *_gui_test.cpp    test_<name>_gui      runs on an Xvfb server of its own
#     *_db_test.cpp     test_<name>_db       runs against the sandbox fixture
#     *_dbgui_test.cpp  test_<name>_dbgui    both
#   Window tests get main from vz_test_gui_main (a toolkit app is created),
#   the others from vz_test_main.

set(VZ_INCLUDE_ROOTS ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/platform)

# One precompiled header for every target that links the whole toolkit.
add_library(vz_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(vz_pch PUBLIC vz_wx)
target_precompile_headers(vz_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/vz_pch.h)

function(vz_use_pch target)
  target_precompile_headers(${target} REUSE_FROM vz_pch)
endfunction()

function(vz_library name)
  cmake_parse_arguments(ARG "WINDOWS" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(target vz_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${VZ_INCLUDE_ROOTS})
    if(ARG_WINDOWS)
      target_link_libraries(${target} PUBLIC vz_wx)
      vz_use_pch(${target})
    else()
      target_link_libraries(${target} PUBLIC vz_wxbase)
    endif()
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} Threads::Threads)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${VZ_INCLUDE_ROOTS})
    if(ARG_WINDOWS)
      target_link_libraries(${target} INTERFACE vz_wx)
    else()
      target_link_libraries(${target} INTERFACE vz_wxbase)
    endif()
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} Threads::Threads)
  endif()
endfunction()

set(VZ_TEST_ENV
    LANG=C.UTF-8 LC_ALL=C.UTF-8 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
    VZ_SOURCE_DIR=${CMAKE_SOURCE_DIR} VZ_BINARY_DIR=${CMAKE_BINARY_DIR})

function(vz_add_test_exe exe kind deps sources)
  add_executable(${exe} ${sources})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${deps} vz_test_support GTest::gtest)
  if(kind MATCHES "gui")
    target_link_libraries(${exe} PRIVATE vz_test_gui_main)
    vz_use_pch(${exe})
    set(cmd ${CMAKE_SOURCE_DIR}/tests/support/xvfb.sh run $<TARGET_FILE:${exe}>)
  else()
    target_link_libraries(${exe} PRIVATE vz_test_main)
    set(cmd $<TARGET_FILE:${exe}>)
  endif()
  add_test(NAME ${exe} COMMAND ${cmd})
  # Every test process gets a HOME of its own, so no test reads or writes
  # the developer's settings.
  set(env ${VZ_TEST_ENV} HOME=${CMAKE_BINARY_DIR}/test-home/${exe})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home/${exe})
  set(fixtures "")
  if(kind MATCHES "db")
    list(APPEND fixtures sandbox)
    list(APPEND env VZ_SANDBOX_STATE=${CMAKE_BINARY_DIR}/sandbox-test)
  endif()
  set_tests_properties(${exe} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
  if(fixtures)
    set_tests_properties(${exe} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
  endif()
endfunction()

function(vz_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(plain "")
  set(gui "")
  set(db "")
  set(dbgui "")
  foreach(f ${all})
    if(f MATCHES "_dbgui_test\\.cpp$")
      list(APPEND dbgui ${f})
    elseif(f MATCHES "_gui_test\\.cpp$")
      list(APPEND gui ${f})
    elseif(f MATCHES "_db_test\\.cpp$")
      list(APPEND db ${f})
    else()
      list(APPEND plain ${f})
    endif()
  endforeach()
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  if(plain)
    vz_add_test_exe(test_${name} plain "${ARG_DEPS}" "${plain};${helpers}")
  endif()
  if(gui)
    vz_add_test_exe(test_${name}_gui gui "${ARG_DEPS}" "${gui};${helpers}")
  endif()
  if(db)
    vz_add_test_exe(test_${name}_db db "${ARG_DEPS}" "${db};${helpers}")
  endif()
  if(dbgui)
    vz_add_test_exe(test_${name}_dbgui dbgui "${ARG_DEPS}" "${dbgui};${helpers}")
  endif()
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt.
function(vz_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(c ${children})
    get_filename_component(d ${c} DIRECTORY)
    if(NOT d IN_LIST ARG_EXCLUDE)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
