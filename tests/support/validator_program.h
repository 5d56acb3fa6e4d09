#pragma once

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
