#pragma once

// PLUGINSDK_API: exported by the host's SDK library and imported by everything that links it.
// The reference host (pluginsdk::host) is a static library built into each program and exports
// nothing.
// PLUGIN_MODULE_API: exported by a plugin module; nothing else in a module is visible outside it.
#if defined(_WIN32)
#  if defined(PLUGINSDK_BUILDING_LIBRARY)
#    define PLUGINSDK_API __declspec(dllexport)
#  else
#    define PLUGINSDK_API __declspec(dllimport)
#  endif
#  if defined(PLUGINSDK_BUILDING_MODULE)
#    define PLUGIN_MODULE_API __declspec(dllexport)
#  else
#    define PLUGIN_MODULE_API
#  endif
#else
#  define PLUGINSDK_API __attribute__((visibility("default")))
#  define PLUGIN_MODULE_API __attribute__((visibility("default")))
#endif
