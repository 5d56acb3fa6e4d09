#pragma once

#include <cstddef>

// A crash of the program (on POSIX a signal of a fault or of abort(), on Windows an unhandled
// exception) writes one line to standard error before the program ends as the crash would end it:
// "halvane-host: the plugin crashed (SIGABRT) in drawSettingsPage of MODULE", naming the call into
// the plugin under way on the crashing thread, or "halvane-host: crashed (SIGSEGV)" outside one.

// Installs the handlers. Call once, from main, before the plugin is loaded.
void reportCrashes();

// [async-signal-safe] The line for a crash named `crash` ("SIGABRT"), with its line feed, into
// `buffer` of `size` bytes, cut to fit; its length.
std::size_t crashLine(const char* crash, char* buffer, std::size_t size) noexcept;
