#pragma once

#include "check.h"

namespace validate {

struct NamedCheck {
    const char* name;
    Outcome (*run)(const Settings&);
};

// The validator's checks, in the order a full run takes them. This table is their one list: the
// build reads the entries' names from this file, registers a test that runs each check alone, and
// one that holds the names it read against those the program offers. Write each entry as the
// ones below: its name in quotes, then the address of its validate:: function.
inline constexpr NamedCheck Checks[] = {
    {"cycles", &validate::checkCycles},      {"random-sequence", &validate::checkRandomSequence},
    {"faults", &validate::checkFaults},      {"threads", &validate::checkThreads},
    {"bad-input", &validate::checkBadInput},
};

}  // namespace validate
