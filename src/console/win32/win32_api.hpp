#pragma once
// <windows.h> as the console backend includes it: without the min and max macros and without
// the parts of the API that a console program never uses.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
