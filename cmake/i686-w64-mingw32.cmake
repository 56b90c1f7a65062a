# 32-bit Windows with Debian's mingw-w64. Built but not run here: this
# machine's kernel starts no 32-bit code, so Wine cannot load it.
set(TUNELARK_MINGW_TRIPLET i686-w64-mingw32)
set(TUNELARK_MINGW_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
