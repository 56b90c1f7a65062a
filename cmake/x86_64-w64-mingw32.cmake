# 64-bit Windows with Debian's mingw-w64. The programs run here under Wine:
# CTest starts them through tools/wine-run.sh.
set(TUNELARK_MINGW_TRIPLET x86_64-w64-mingw32)
set(TUNELARK_MINGW_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
