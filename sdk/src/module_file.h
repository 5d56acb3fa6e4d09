#pragma once

#include <string>

namespace pluginsdk {

// Reads the headers of the module file at `path` as the system's loader would before it maps the
// file, and throws ModuleError ("cannot open module PATH: ...") naming the first thing the loader
// would fail or fault on: no such regular file, the wrong format, word size, byte order or
// machine, or a header, segment or section that lies past the end of the file. Runs nothing of
// the module.
void checkModuleFile(const std::string& path);

// Checks the module file at `path` as checkModuleFile does and returns the name to hand the
// system's loader: the file checked, as an absolute path, since the loader looks a name without a
// folder up on its library search path instead. Throws ModuleError.
std::string moduleFileToOpen(const std::string& path);

}  // namespace pluginsdk
