#pragma once

// True where 8-bit texts are UTF-8: the character set of the user's locale,
// as the environment names it, whatever the program's own locale is.
bool SystemIsUtf8();
