/*
 * Works out how many seconds a check may take under given settings, and words that limit for the
 * help text.
 */
#include "check_table.h"

namespace validate {

namespace {

std::uint64_t workOf(Work work, std::uint64_t steps, std::uint64_t cycles) {
    switch (work) {
    case Work::Steps:
        return steps;
    case Work::Cycles:
        return cycles;
    default:
        return 0;
    }
}

}  // namespace

std::uint64_t limitSeconds(const TimeLimit& limit, const Settings& settings) {
    // A fixed limit has work 0 and stays at its base. With 60 s and 30 s per thousand cycles, 1
    // cycle gives 60 + 30 * 1 = 90 s and 1001 cycles give 120 s.
    const std::uint64_t work = workOf(limit.work, settings.steps, settings.cycles);
    // Rounded up to a whole second for each thousand begun.
    return limit.seconds + limit.secondsPerThousand * ((work + 999) / 1000);
}

std::string describeLimit(const TimeLimit& limit) {
    std::string text = std::to_string(limit.seconds) + " s";
    if (limit.work == Work::Fixed) return text;
    const char* unit = limit.work == Work::Steps ? "steps" : "cycles";
    const std::uint64_t byDefault =
        limit.seconds +
        limit.secondsPerThousand * (workOf(limit.work, DefaultSteps, DefaultCycles) / 1000);
    return text + " and " + std::to_string(limit.secondsPerThousand) + " s per 1,000 " + unit +
           " (" + std::to_string(byDefault) + " s with the default " + unit + ")";
}

}  // namespace validate
