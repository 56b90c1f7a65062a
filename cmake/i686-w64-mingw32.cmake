# 32-bit Windows with Debian's mingw-w64. The programs run under 32-bit Wine:
# CTest starts them through tools/wine32-run.sh. The programs need a
# processor with SSE2 (every one that runs Windows 8 or later), and take the
# SSE2 scanning path; the i686 compiler would assume none by itself. The
# compiler keeps the stack aligned for SSE itself where Windows calls in.
set(CMAKE_C_FLAGS_INIT "-msse2")
set(CMAKE_CXX_FLAGS_INIT "-msse2")
set(TUNELARK_MINGW_TRIPLET i686-w64-mingw32)
set(TUNELARK_MINGW_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine32-run.sh)
