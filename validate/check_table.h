#pragma once

#include <cstdint>
#include <string>

#include "check.h"

namespace validate {

// What a check's run time grows with.
enum class Work { Fixed, Steps, Cycles };

// How long a check may take, from the start of its process to its verdict: `seconds`, and
// `secondsPerThousand` more for each thousand steps or cycles it is asked for.
struct TimeLimit {
    std::uint64_t seconds;
    Work work;
    std::uint64_t secondsPerThousand;
};

struct NamedCheck {
    const char* name;
    Outcome (*run)(const Settings&);
    TimeLimit limit;
};

// The validator's checks, in the order a full run takes them. This table is their one list: the
// build reads the entries' names from this file, registers a test that runs each check alone, and
// one that holds the names it read against those the program offers. Write each entry as the
// ones below: its name in quotes, then the address of its validate:: function, then its limit.
// The limits leave room for the sanitizer builds on a busy machine: natively, on an idle machine
// and with the defaults, cycles and random-sequence take about 4 s each and the rest under 1 s;
// the thread sanitizer makes that about 7 times longer, a machine shared by many builds 4 more.
inline constexpr NamedCheck Checks[] = {
    {"cycles", &validate::checkCycles, {60, Work::Cycles, 30}},
    {"random-sequence", &validate::checkRandomSequence, {60, Work::Steps, 3}},
    {"faults", &validate::checkFaults, {60, Work::Fixed, 0}},
    {"threads", &validate::checkThreads, {60, Work::Steps, 3}},
    {"bad-input", &validate::checkBadInput, {60, Work::Fixed, 0}},
};

// The limit in seconds for a run with these settings.
std::uint64_t limitSeconds(const TimeLimit& limit, const Settings& settings);
// The limit as --help states it.
std::string describeLimit(const TimeLimit& limit);

}  // namespace validate
