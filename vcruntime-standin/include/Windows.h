// <Windows.h> as Windows spells it, for sources written on a case-insensitive file system.
#pragma once

#include <windows.h>
