# Removes every file an install wrote, as listed in its manifest. Directories
# stay: the icon theme and menu directories are shared with other programs. Run as
#   cmake -DMANIFEST=build/install_manifest.txt -P data/uninstall.cmake
# (DESTDIR in the environment is honoured as by the install).

if(NOT DEFINED MANIFEST)
  set(MANIFEST ${CMAKE_CURRENT_LIST_DIR}/../build/install_manifest.txt)
endif()
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No install manifest at ${MANIFEST}: nothing was installed from this build directory.")
endif()

file(STRINGS "${MANIFEST}" installed)
set(failed)
foreach(file IN LISTS installed)
  set(path "$ENV{DESTDIR}${file}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
      list(APPEND failed "${path}")
    endif()
  else()
    message(STATUS "Already gone: ${path}")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n  " failed_text)
  message(FATAL_ERROR "Could not remove:\n  ${failed_text}")
endif()
