#pragma once

#include <windows.h>

// [any thread] The private memory committed in the process: its heaps' pages among it.
SIZE_T committedPrivateBytesOf(HANDLE process);
