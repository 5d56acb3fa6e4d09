#pragma once

#include <chrono>
#include <string>
#include <vector>

// What one run of the halvane-validate program printed and how it ended.
struct ValidatorRun {
    int exitStatus = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs the halvane-validate built beside the tests with these arguments (native builds only). With
// `outputPath`, its standard output is that file, opened for writing, and `output` stays empty.
ValidatorRun runValidator(const std::vector<std::string>& arguments,
                          const std::string& outputPath = "");

// One line of standard output and when it arrived, counted from the program's start.
struct TimedLine {
    std::string text;
    std::chrono::duration<double> arrived;
};

// Runs halvane-validate with these arguments, its standard output a pipe read as it comes, and
// notes when each line arrived; its standard error is the tests' own.
std::vector<TimedLine> runValidatorTimed(const std::vector<std::string>& arguments);
