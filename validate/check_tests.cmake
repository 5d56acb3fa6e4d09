# Read by ctest before it runs the tests: one test per check that the validator lists, named after
# it, so that a failure names its check and a check added to the program's table is run without a
# change here. Set by the file that includes this one: VALIDATOR, the program, and VALIDATE_ARGS,
# what every check's run takes besides --check.

# The list itself: one name a line, nothing else. It fails, and says why, when discovery below
# could not run the program.
add_test(validator.lists_its_checks "${VALIDATOR}" --list)
set_tests_properties(validator.lists_its_checks PROPERTIES
    PASS_REGULAR_EXPRESSION "^([a-z][a-z-]*\n)+$")
if(NOT EXISTS "${VALIDATOR}")
    return()
endif()
execute_process(COMMAND "${VALIDATOR}" --list
                OUTPUT_VARIABLE checks RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
    return()
endif()
string(REGEX MATCHALL "[^\n]+" checks "${checks}")
foreach(check IN LISTS checks)
    add_test(validator.${check} "${VALIDATOR}" --check ${check} ${VALIDATE_ARGS})
endforeach()
