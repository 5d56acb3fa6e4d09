#pragma once

#include <histedit.h>

#include <string>

// The console's history in a file of its own, by the history's own rule: the file is taken only
// if the path itself (never a link) names a regular file that begins with editline's
// "_HiStOrY_V2_" line, or names nothing yet; it is replaced by writing a new file beside it and
// renaming that over the path. editline never opens the path itself. Each returns empty when it
// did its work, else why the history cannot be kept in that file.
std::string loadHistoryFile(History* history, const std::string& path);
std::string saveHistoryFile(History* history, const std::string& path);
