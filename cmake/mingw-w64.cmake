# Shared part of the mingw-w64 toolchain files: Debian's cross compilers with
# the POSIX thread model (the win32 one has no std::mutex, which GoogleTest
# needs), the target's own headers and libraries only, and a runtime linked
# into each program so that it runs copied alone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TUNELARK_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${TUNELARK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TUNELARK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TUNELARK_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TUNELARK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# A release program carries no debug sections (the static runtime brings
# some along).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")
