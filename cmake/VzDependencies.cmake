# Libraries from Debian packages, each wrapped in an interface target.

find_package(wxWidgets 3.2 REQUIRED COMPONENTS aui stc propgrid html richtext xml adv core net base)
add_library(vz_wx INTERFACE)
# SYSTEM keeps the toolkit's own warnings out of our build output.
target_include_directories(vz_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(vz_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(vz_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(vz_wx INTERFACE ${wxWidgets_LIBRARIES})

# Window-free code and its tests link the base library alone: no X needed.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS xml net base)
add_library(vz_wxbase INTERFACE)
target_include_directories(vz_wxbase SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(vz_wxbase INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(vz_wxbase INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(vz_wxbase INTERFACE ${wxWidgets_LIBRARIES})

# The toolkit draws with cairo on this platform. The grid keeps its window
# pictures in surfaces made for the display and copies its cached texts into
# them; the toolkit's drawing interface offers neither.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
add_library(vz_cairo INTERFACE)
target_link_libraries(vz_cairo INTERFACE PkgConfig::CAIRO)

find_package(PostgreSQL REQUIRED)
add_library(vz_pq INTERFACE)
target_include_directories(vz_pq SYSTEM INTERFACE ${PostgreSQL_INCLUDE_DIRS})
target_link_libraries(vz_pq INTERFACE ${PostgreSQL_LIBRARIES})

find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(vz_tinyxml INTERFACE)
target_include_directories(vz_tinyxml SYSTEM INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(vz_tinyxml INTERFACE ${TINYXML_LIBRARY})

# The cipher of the saved-logins file.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

find_package(Boost 1.74 REQUIRED)
add_library(vz_boost INTERFACE)
target_include_directories(vz_boost SYSTEM INTERFACE ${Boost_INCLUDE_DIRS})

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

# The toolkit's windows underneath: for what its own interface does not
# reach (a window kept apart from the modal dialogs' grab).
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
add_library(vz_gtk INTERFACE)
target_link_libraries(vz_gtk INTERFACE PkgConfig::GTK3)
