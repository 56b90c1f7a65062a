# Packages, made with "cmake --build build --target package":
# on Linux the Debian package tunelark_0.95_amd64.deb; on Windows the zip
# tunelark-0.95-win64.zip (tunelark-0.95-win32.zip from the 32-bit build)
# holding a folder with tunelark.exe, readme.txt and licence.txt. The
# Windows setup programs are made with every build (windows/Installer.cmake).
set(CPACK_PACKAGE_NAME tunelark)
set(CPACK_PACKAGE_VENDOR Brannoch)
set(CPACK_PACKAGE_CONTACT "Brannoch <tunelark@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "publish a music playlist as a web page")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TUNELARK_HOMEPAGE})
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE AND NOT WIN32)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The dependencies come from the libraries the program links.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The long description; the summary above is its first line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Tunelark reads an extended M3U playlist and writes an HTML page that lists
its songs grouped by artist, as paragraphs, as lists or as a table, with the
markup, filters and page frame chosen in its Options dialog. It can also show
a playlist as plain text and convert playlists from the command line.")
endif()

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(TUNELARK_ZIP_ARCH win64)
  else()
    set(TUNELARK_ZIP_ARCH win32)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "tunelark-${PROJECT_VERSION}-${TUNELARK_ZIP_ARCH}")
  # The program beside its readme and licence, in Windows line breaks; the
  # settings file is made beside the program when the window is first
  # closed.
  foreach(text readme licence)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/${text}.txt.in
                   ${CMAKE_BINARY_DIR}/${text}.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_BINARY_DIR}/${text}.txt DESTINATION .)
  endforeach()
  include(${CMAKE_CURRENT_LIST_DIR}/windows/Installer.cmake)
endif()

include(CPack)
