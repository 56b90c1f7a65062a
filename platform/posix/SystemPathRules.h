#pragma once

// How Linux paths are taken apart: "/" separates their folders.
inline constexpr bool SlashSeparatesPaths = true;
