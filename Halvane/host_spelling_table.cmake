cmake_minimum_required(VERSION 3.25)
# Writes the table of the host operations' spellings from OBJECTS, the objects (separated by |) of
# Halvane/host_spellings.cpp (one a combination of details), into FOLDER:
#   host_spellings.inc   the C++ table the module's resolver reads: for each operation of
#                        HOST_OPERATIONS that the module calls, its text and its spellings, one
#                        group for each passing of its arguments (host_passing.h), each group of
#                        an operation that has more than one with the adapter to it
#   host_spellings.cmake HALVANE_HOST_SPELLINGS_<ROLE>, the same spellings, for the module checks
#   host-spellings.txt   every spelling, one a line, for the import check
# An operation's spellings are the names that the object's functions halvane_spells_<ROLE>
# (passing 0) and halvane_passes_<PASSING>_<ROLE> refer to and that the object leaves undefined,
# each once; in its group, the name the module is built with comes first. Unless ANY_OWN is set,
# a missing own name fails the build: the table and the compiler then disagree. OBJDUMP is llvm-objdump, NM llvm-nm.
include(${HOST_OPERATIONS})
halvane_host_operations(MICROSOFT own_names)
halvane_abi_table(HALVANE_HOST_OPERATIONS MICROSOFT roles names)

foreach(role IN LISTS roles)
    set(spellings_${role} "")
    set(passings_${role} "")
endforeach()
string(REPLACE "|" ";" objects "${OBJECTS}")
foreach(object IN LISTS objects)
    execute_process(COMMAND ${OBJDUMP} -dr ${object} OUTPUT_VARIABLE listing
                    RESULT_VARIABLE dump_status)
    execute_process(COMMAND ${NM} -u ${object} OUTPUT_VARIABLE undefined RESULT_VARIABLE nm_status)
    if(NOT dump_status EQUAL 0 OR NOT nm_status EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} or ${NM} failed on ${object}")
    endif()
    string(REGEX MATCHALL "U [^\n]+" undefined "${undefined}")
    list(TRANSFORM undefined REPLACE "^U " "")
    # One block a function: its label, then its lines up to the next label.
    string(REGEX MATCHALL "\n[0-9a-f]+ <halvane_(spells|passes_[0-9]+)_[A-Z_]+>:(\n[^\n]+)*"
           blocks "${listing}")
    foreach(block IN LISTS blocks)
        string(REGEX MATCH "<halvane_(spells|passes_([0-9]+))_([A-Z_]+)>" _ "${block}")
        set(role ${CMAKE_MATCH_3})
        set(passing 0)
        if(CMAKE_MATCH_2)
            set(passing ${CMAKE_MATCH_2})
        endif()
        if(NOT role IN_LIST roles)
            continue()
        endif()
        if(NOT passing IN_LIST passings_${role})
            list(APPEND passings_${role} ${passing})
            set(spellings_${role}_${passing} "")
        endif()
        string(REGEX MATCHALL "IMAGE_REL_AMD64_REL32[ \t]+[^\n]+" targets "${block}")
        list(TRANSFORM targets REPLACE "^IMAGE_REL_AMD64_REL32[ \t]+" "")
        foreach(target IN LISTS targets)
            if(target IN_LIST undefined AND NOT target IN_LIST spellings_${role})
                list(APPEND spellings_${role} "${target}")
                list(APPEND spellings_${role}_${passing} "${target}")
            endif()
        endforeach()
    endforeach()
endforeach()

string(CONCAT header
       "// Written by the build from Halvane/host_operations.cmake and the names the compiler\n"
       "// gave Halvane/host_spellings.cpp.\n")
set(table "")
set(every "")
set(listing "# Written by the build from the names the compiler gave Halvane/host_spellings.cpp.\n")
foreach(role own IN ZIP_LISTS roles names)
    list(FIND HALVANE_HOST_OPERATION_TEXTS ${role} at)
    if(at EQUAL -1)
        continue()  # an operation the module does not call
    endif()
    math(EXPR at "${at} + 1")
    list(GET HALVANE_HOST_OPERATION_TEXTS ${at} text)
    if(NOT spellings_${role})
        message(FATAL_ERROR "no spelling of ${text} in ${objects}")
    endif()
    if(NOT own IN_LIST spellings_${role} AND NOT ANY_OWN)
        message(FATAL_ERROR "${own}, the name of ${text} in ${HOST_OPERATIONS}, is no spelling the "
                            "compiler gives it")
    endif()
    # One group of spellings a passing; a host met under another passing than the module's own is
    # met through an adapter, which operations of more than one passing have.
    list(SORT passings_${role} COMPARE NATURAL)
    list(LENGTH passings_${role} groups)
    set(rows "")
    foreach(passing IN LISTS passings_${role})
        set(spellings ${spellings_${role}_${passing}})
        list(SORT spellings)
        list(FIND spellings "${own}" own_at)
        if(NOT own_at EQUAL -1)
            list(REMOVE_AT spellings ${own_at})
            list(PREPEND spellings "${own}")
        endif()
        list(TRANSFORM spellings PREPEND "    \"" OUTPUT_VARIABLE quoted)
        list(TRANSFORM quoted APPEND "\",")
        list(JOIN quoted "\n" quoted)
        string(APPEND header
               "constexpr const char* Spellings_${role}_${passing}[] = {\n${quoted}\n};\n")
        list(LENGTH spellings count)
        if(groups GREATER 1)
            set(adapter "&HostPassing::Adapter<OwnMembers::${role}, ${passing}>::install")
        else()
            set(adapter "nullptr")
        endif()
        string(APPEND rows "    {${passing}, Spellings_${role}_${passing}, ${count}, ${adapter}},\n")
    endforeach()
    string(APPEND header "constexpr HostPassingGroup Passings_${role}[] = {\n${rows}};\n")
    string(APPEND table "    {\"${text}\", Passings_${role}, ${groups}},\n")
    set(spellings ${spellings_${role}})
    list(SORT spellings)
    list(APPEND every ${spellings})
    list(JOIN spellings "]=]\n    [=[" bracketed)
    string(APPEND listing "set(HALVANE_HOST_SPELLINGS_${role}\n    [=[${bracketed}]=])\n")
endforeach()
string(APPEND header "constexpr HostOperation HostOperations[] = {\n${table}};\n")
list(JOIN every "\n" every)

file(WRITE ${FOLDER}/host_spellings.inc "${header}")
file(WRITE ${FOLDER}/host_spellings.cmake "${listing}")
file(WRITE ${FOLDER}/host-spellings.txt "${every}\n")
