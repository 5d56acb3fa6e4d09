#pragma once

// halvane-host's own version, which `--version` shows; the module's version is the module's own.
inline constexpr const char* HostVersion = "1.0.0";
