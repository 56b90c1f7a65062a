#include "platform/TextEncoding.h"

// Texts are in the ANSI code page, one byte a character, and pass unchanged.
bool SystemIsUtf8() { return false; }
