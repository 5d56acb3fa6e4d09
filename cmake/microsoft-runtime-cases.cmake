# Read by ctest before it runs the tests, after the listing of a GoogleTest program's cases under
# Wine (halvane_add_microsoft_runtime_gtest in WineTests.cmake): each case again, as a test of its
# own, from the program's copy beside Microsoft's runtime, through wine-microsoft-runtime.sh, which
# checks that Wine loaded that runtime and not its own. Wine's report of the DLLs goes to a log of
# each case's own in the copy's folder.
#
# Set by the file that includes this one: cases (the cases' names), prefix, run_script, session,
# folder, program and properties.
file(MAKE_DIRECTORY "${folder}/loaddll")
foreach(case IN LISTS cases)
    string(MAKE_C_IDENTIFIER "${case}" log)
    add_test("${prefix}${case}" sh "${run_script}" "${session}" "${folder}/loaddll/${log}.log"
             "${program}" "--gtest_filter=${case}" --gtest_also_run_disabled_tests)
    set_tests_properties("${prefix}${case}" PROPERTIES ${properties} WORKING_DIRECTORY "${folder}"
                         SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endforeach()
