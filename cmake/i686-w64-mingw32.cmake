# 32-bit Windows with Debian's mingw-w64. The programs run under 32-bit Wine:
# CTest starts them through tools/wine32-run.sh. The i686 compiler assumes no
# SSE2, so this build runs the plain code paths.
set(TUNELARK_MINGW_TRIPLET i686-w64-mingw32)
set(TUNELARK_MINGW_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine32-run.sh)
