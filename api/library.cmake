# libtarvel: the drawing of tarvel-cli as a shared library with a C API
# (api/tarvel.h) and, for C++ callers, the core's requests and results
# (TARVEL_CORE_HEADERS), installed with their headers and a pkg-config
# file. Only these are exported: the sources are built with hidden
# visibility, the core's installed headers mark what is the C++ API
# (TARVEL_CORE_API, core/library_export.h), and the version script lets
# only the C API and the tarvel namespace out. (--exclude-libs would hide
# the core's marked symbols too, since it comes in as a static library.)

include(GNUInstallDirs)

# The static libraries go into a shared one, their symbols hidden but for
# the core's C++ API; the programs that link them statically are the same
# with it.
set_target_properties(tarvel_core tarvel_render tarvel_export PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)

# The core's C++ API: the headers of the requests and results and of the
# symbology table, closed under their includes (tests/install/ checks that
# they compile alone). They include each other as "core/x.h", as in the
# source tree, so they are installed as include/tarvel/core/x.h and
# tarvel.pc adds include/tarvel to the search path: the installed headers
# are the source's, unchanged.
set(TARVEL_CORE_HEADERS core/library_export.h core/text.h core/symbol.h core/errors.h core/drawing.h
  core/symbologies.h)

set(TARVEL_LIBRARY_SYMBOLS ${CMAKE_CURRENT_SOURCE_DIR}/api/exported_symbols.map)
add_library(tarvel_library SHARED api/tarvel.cpp api/file_renderer.cpp)
set_target_properties(tarvel_library PROPERTIES
  OUTPUT_NAME tarvel
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  PUBLIC_HEADER api/tarvel.h
  LINK_DEPENDS ${TARVEL_LIBRARY_SYMBOLS})
target_compile_definitions(tarvel_library PRIVATE TARVEL_BUILDING_LIBRARY)
target_include_directories(tarvel_library INTERFACE
  $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/api> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(tarvel_library PRIVATE tarvel_export tarvel_render tarvel_core)
target_link_options(tarvel_library PRIVATE
  "LINKER:--version-script=${TARVEL_LIBRARY_SYMBOLS}"
  "LINKER:--as-needed")

# A component of its own, so that `cmake --install build --component
# library` installs the library alone.
install(TARGETS tarvel_library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT library)
install(FILES ${TARVEL_CORE_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarvel/core COMPONENT library)

# tarvel.pc names the prefix the install goes to (`cmake --install build
# --prefix DIR` included), so it is written when installing: the build
# fills in the rest now and leaves @TARVEL_PC_PREFIX@ for the install, which
# writes the file for its prefix into a folder of the build directory of
# that prefix's own (two installs to different prefixes may run at once)
# and installs it from there.
set(TARVEL_PC_PREFIX "@TARVEL_PC_PREFIX@")
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(TARVEL_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(TARVEL_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(api/tarvel.pc.in ${CMAKE_BINARY_DIR}/api/tarvel.pc.in @ONLY)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TARVEL_PC_DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
else()
  set(TARVEL_PC_DESTINATION "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig")
endif()
install(CODE "
  set(TARVEL_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  string(MD5 tarvel_pc_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(tarvel_pc \"${CMAKE_BINARY_DIR}/api/pkgconfig/\${tarvel_pc_folder}/tarvel.pc\")
  configure_file(\"${CMAKE_BINARY_DIR}/api/tarvel.pc.in\" \"\${tarvel_pc}\" @ONLY)
  file(INSTALL DESTINATION \"${TARVEL_PC_DESTINATION}\" TYPE FILE FILES \"\${tarvel_pc}\")"
  COMPONENT library)

if(TARVEL_TESTS)
  # The C API through the shared library alone, without Qt's application
  # object, as a C program uses it; tarvel-cli draws the same files. The
  # tests read pictures with Qt; the library itself links no Qt.
  file(GLOB API_TEST_SOURCES CONFIGURE_DEPENDS tests/api/*.cpp)
  add_executable(tarvel_api_tests ${API_TEST_SOURCES})
  target_link_libraries(tarvel_api_tests PRIVATE tarvel_library GTest::gtest GTest::gtest_main
    ZXing::ZXing Qt6::Gui)
  target_include_directories(tarvel_api_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(tarvel_api_tests PRIVATE ZX_USE_UTF8
    TARVEL_CLI_PATH="$<TARGET_FILE:tarvel-cli>" TARVEL_LIBRARY_PATH="$<TARGET_FILE:tarvel_library>")
  add_dependencies(tarvel_api_tests tarvel-cli)
  gtest_discover_tests(tarvel_api_tests DISCOVERY_MODE PRE_TEST)
endif()

# The installation's test builds a C program against the installed library.
if(TARGET tarvel_install_tests)
  target_sources(tarvel_install_tests PRIVATE tests/install/library_test.cpp)
  add_dependencies(tarvel_install_tests tarvel_library)
endif()
