# The setup program, tunelark-<version>-win64-setup.exe (win32 for the 32-bit
# build), made by NSIS's makensis beside the zip with every build: it installs
# build-windows/installed/tunelark.exe, which keeps each user's settings in
# their application data folder (packaging/windows/tunelark.nsi). Needs the
# Debian package nsis (tools/dev.sh test-windows installs it).
find_program(TUNELARK_MAKENSIS makensis)
if(NOT TUNELARK_MAKENSIS)
  message(STATUS "makensis not found (Debian package nsis): no setup program")
  return()
endif()

set(TUNELARK_SETUP "${CMAKE_BINARY_DIR}/tunelark-${PROJECT_VERSION}-${TUNELARK_ZIP_ARCH}-setup.exe")
set(staged "${CMAKE_BINARY_DIR}/installer/tunelark.exe")
set(defines -DVERSION=${PROJECT_VERSION}
            -DVERSION4=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0
            -DOUTFILE=${TUNELARK_SETUP} -DPROGRAM=${staged}
            -DREADME=${CMAKE_BINARY_DIR}/readme.txt -DLICENCE=${CMAKE_BINARY_DIR}/licence.txt
            -DICON=${CMAKE_CURRENT_LIST_DIR}/tunelark.ico
            -DWIZARD=${CMAKE_CURRENT_LIST_DIR}/wizard.bmp
            "-DRUNNING_MUTEX=${TUNELARK_RUNNING_MUTEX}")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  list(APPEND defines -DWIN64)
endif()
add_custom_command(OUTPUT ${TUNELARK_SETUP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/installer
  # Without debug sections, as in the zip.
  COMMAND ${CMAKE_STRIP} -o ${staged} $<TARGET_FILE:tunelark_installed>
  COMMAND ${TUNELARK_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${defines}
          ${CMAKE_CURRENT_LIST_DIR}/tunelark.nsi
  DEPENDS tunelark_installed ${CMAKE_CURRENT_LIST_DIR}/tunelark.nsi
          ${CMAKE_BINARY_DIR}/readme.txt ${CMAKE_BINARY_DIR}/licence.txt
          ${CMAKE_CURRENT_LIST_DIR}/tunelark.ico ${CMAKE_CURRENT_LIST_DIR}/wizard.bmp
  COMMENT "Making ${TUNELARK_SETUP}"
  VERBATIM)
add_custom_target(setup ALL DEPENDS ${TUNELARK_SETUP})
