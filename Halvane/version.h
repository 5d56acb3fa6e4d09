#pragma once

// The one place Halvane's version is written; the registration record and the Windows version
// resource both derive from these numbers. Plain macros, so that the resource compiler reads them.
#define HALVANE_VERSION_MAJOR 4
#define HALVANE_VERSION_MINOR 2
#define HALVANE_VERSION_PATCH 0
#define HALVANE_VERSION_BUILD 30

#define HALVANE_TEXT_OF(x) #x
#define HALVANE_TEXT(x) HALVANE_TEXT_OF(x)

// "4.2.0", the version the host shows.
#define HALVANE_VERSION_TEXT                                                                      \
    HALVANE_TEXT(HALVANE_VERSION_MAJOR) "." HALVANE_TEXT(HALVANE_VERSION_MINOR) "." HALVANE_TEXT( \
        HALVANE_VERSION_PATCH)
// "4.2.0.30", the version of the file.
#define HALVANE_FILE_VERSION_TEXT HALVANE_VERSION_TEXT "." HALVANE_TEXT(HALVANE_VERSION_BUILD)
