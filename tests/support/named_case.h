#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// One row of a table of test cases: its name, which GoogleTest shows and makes the test's name,
// and its fields. Written {"Name", {.field = value, ...}}.
template <typename Row>
struct NamedCase {
    const char* name;
    Row row;
};

// Shows the row by its name instead of dumping its bytes.
template <typename Row>
void PrintTo(const NamedCase<Row>& namedCase, std::ostream* out) {
    *out << namedCase.name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P over NamedCase rows.
struct CaseName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<NamedCase<Row>>& info) const {
        return info.param.name;
    }
};
