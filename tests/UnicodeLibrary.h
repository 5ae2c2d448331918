// Tests of text beyond ASCII need the system's Unicode library. Windows has
// it from 10 version 1903 on (icu.dll); where it is missing (older Windows,
// Wine) such a test is skipped and says why. On Linux the library is a
// dependency of the program: the tests always run there.
#pragma once

#include <gtest/gtest.h>

#include "refs/UnicodeText.h"

#ifdef _WIN32
#define QUILLMERE_NEEDS_UNICODE_LIBRARY()                                                         \
    if (!::quillmere::UnicodeLibraryAvailable())                                                  \
    GTEST_SKIP() << "no Unicode library (icu.dll) on this system: text beyond ASCII is not folded"
#else
#define QUILLMERE_NEEDS_UNICODE_LIBRARY() static_cast<void>(0)
#endif
