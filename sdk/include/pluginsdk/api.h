#pragma once

// Every function of the SDK's headers carries one thread tag:
//   [game thread]    the host's game thread: game events, console commands, and the host's
//                    windows with their messages.
//   [render thread]  the host's render thread, which draws the settings window and its pages.
//   [load thread]    the thread that loads and unloads the module, while no other call into the
//                    plugin runs; the reference host loads on its game thread.
//   [any thread]     any thread, also at the same time as other calls.
// A callback's tag names the thread it runs on.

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
