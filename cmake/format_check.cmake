# Run with cmake -P: fails when clang-format would change one of the project's C++ sources, the
# files git knows of in SOURCE_DIR (tracked, or new and not ignored) as the work tree holds them.
# Takes CLANG_FORMAT and GIT, the programs to run.
execute_process(
    COMMAND ${GIT} ls-files --cached --others --exclude-standard -- "*.cpp" "*.h"
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE listed
    COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listed "${listed}")
set(sources "")
foreach(file IN LISTS listed)
    # A tracked file deleted from the work tree is no source any more.
    if(file AND EXISTS ${SOURCE_DIR}/${file})
        list(APPEND sources ${file})
    endif()
endforeach()
execute_process(
    COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format would change the files above; `clang-format -i FILE` formats one")
endif()
