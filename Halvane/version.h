#pragma once

// The one place Halvane's version is written; the registration record and the Windows version
// resource both derive from these numbers. Plain macros, so that the resource compiler reads them.
#define HALVANE_VERSION_MAJOR 4
#define HALVANE_VERSION_MINOR 2
#define HALVANE_VERSION_PATCH 0
#define HALVANE_VERSION_BUILD 30

// Each text is a single literal, which resource compilers need.
#define HALVANE_TEXT_OF(x) #x
#define HALVANE_DOTTED3(a, b, c) HALVANE_TEXT_OF(a.b.c)
#define HALVANE_DOTTED4(a, b, c, d) HALVANE_TEXT_OF(a.b.c.d)

// "4.2.0", the version the host shows.
#define HALVANE_VERSION_TEXT \
  HALVANE_DOTTED3(HALVANE_VERSION_MAJOR, HALVANE_VERSION_MINOR, HALVANE_VERSION_PATCH)
// "4.2.0.30", the version of the file.
#define HALVANE_FILE_VERSION_TEXT                                                      \
  HALVANE_DOTTED4(HALVANE_VERSION_MAJOR, HALVANE_VERSION_MINOR, HALVANE_VERSION_PATCH, \
                  HALVANE_VERSION_BUILD)
