#pragma once

// How Windows paths are taken apart: "\" separates their folders, and "/"
// is no separator of the program's.
inline constexpr bool SlashSeparatesPaths = false;
