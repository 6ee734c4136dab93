# Installation: the program, the command line, the desktop entry, the icon
# in the hicolor theme (the hand-drawn SVG and PNG renderings of it), the
# AppStream metadata and the licences. Removal goes through data/uninstall.cmake and the
# install manifest.

include(GNUInstallDirs)

set(TARVEL_APP_ID io.github.tarvel.Tarvel)
set(TARVEL_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/data/icons/${TARVEL_APP_ID}.svg)
# 16 pixels have room for fewer, wider bars: that size has a drawing of its own.
set(TARVEL_ICON_SVG_16 ${CMAKE_CURRENT_SOURCE_DIR}/data/icons/${TARVEL_APP_ID}-16.svg)
set(TARVEL_ICON_SIZES 16 32 48 64 128 256)

# Menus and panels ask for fixed sizes; rendering them from the one SVG keeps
# the bitmaps from drifting away from the drawing.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size IN LISTS TARVEL_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${TARVEL_APP_ID}.png)
  set(svg ${TARVEL_ICON_SVG})
  if(size EQUAL 16)
    set(svg ${TARVEL_ICON_SVG_16})
  endif()
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${png} ${svg}
    DEPENDS ${svg}
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tarvel_icons ALL DEPENDS ${icon_pngs})

# The window shows the same icon as the desktop: its 16- and 32-pixel
# renderings are compiled into the program.
set(window_icon_qrc ${CMAKE_BINARY_DIR}/icons/window_icon.qrc)
file(WRITE ${window_icon_qrc}.in
  "<RCC><qresource prefix=\"/icons\">\n"
  "<file alias=\"16.png\">16x16/apps/${TARVEL_APP_ID}.png</file>\n"
  "<file alias=\"32.png\">32x32/apps/${TARVEL_APP_ID}.png</file>\n"
  "</qresource></RCC>\n")
configure_file(${window_icon_qrc}.in ${window_icon_qrc} COPYONLY)
set(window_icon_cpp ${CMAKE_BINARY_DIR}/icons/window_icon_qrc.cpp)
add_custom_command(OUTPUT ${window_icon_cpp}
  COMMAND Qt6::rcc --name window_icon --output ${window_icon_cpp} ${window_icon_qrc}
  DEPENDS ${window_icon_qrc} ${icon_pngs}
  VERBATIM)
target_sources(tarvel_app PRIVATE ${window_icon_cpp})

install(TARGETS tarvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TARVEL_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/${TARVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${TARVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvel)
# The programs carry Liberation Sans (data/fonts/), and its licence asks
# that every copy comes with its copyright notice and licence text.
install(FILES data/fonts/OFL.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvel/fonts)

# `cmake --build build --target uninstall` removes what the last install wrote.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_SOURCE_DIR}/data/uninstall.cmake
  VERBATIM)

# The command line is a target of its own that may be defined after this
# file is read, so its rule waits for the end of the directory.
function(tarvel_install_command_line)
  if(TARGET tarvel-cli)
    install(TARGETS tarvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Its decoder for --verify, which it loads from beside its own place.
    install(TARGETS tarvel_reader_module LIBRARY DESTINATION ${TARVEL_READER_DESTINATION})
    if(TARGET tarvel_install_tests)
      target_compile_definitions(tarvel_install_tests PRIVATE TARVEL_INSTALLS_CLI=1)
      add_dependencies(tarvel_install_tests tarvel-cli)
    endif()
  endif()
endfunction()
cmake_language(DEFER CALL tarvel_install_command_line)

# The test installs into a temporary prefix and checks the tree.
if(TARVEL_TESTS)
  add_executable(tarvel_install_tests tests/install/install_test.cpp)
  target_link_libraries(tarvel_install_tests PRIVATE tarvel_test_support)
  target_compile_definitions(tarvel_install_tests PRIVATE
    CMAKE_COMMAND="${CMAKE_COMMAND}"
    TARVEL_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TARVEL_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_dependencies(tarvel_install_tests tarvel tarvel_icons)
  gtest_discover_tests(tarvel_install_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
