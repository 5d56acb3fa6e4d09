# The test of the player's release zip (cmake/check-release-zip.cmake), labelled "release": it
# checks the zip that the package step made, so it runs after that step. Under Wine the host runs
# in the tests' Wine session (cmake/WineTests.cmake).
if(CMAKE_CROSSCOMPILING)
    set(_host_runner sh ${HALVANE_WINE_SCRIPT} exec ${HALVANE_WINE_SESSION})
else()
    set(_host_runner "")
endif()
list(JOIN _host_runner "|" _host_runner)
set(_release_files Halvane.dll INSTALL.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
list(JOIN _release_files "|" _release_files)
add_test(NAME release_zip_holds_the_module_and_its_texts_and_the_module_loads
         COMMAND ${CMAKE_COMMAND}
                 -DZIP=${HALVANE_PACKAGE_FILE} -DFILES=${_release_files} -DVERSION=${HALVANE_VERSION}
                 -DBUILT_MODULE=$<TARGET_FILE:Halvane> -DHOST=$<TARGET_FILE:halvane-host>
                 -DRUNNER=${_host_runner} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/release-zip-check
                 -P ${PROJECT_SOURCE_DIR}/cmake/check-release-zip.cmake)
set_tests_properties(release_zip_holds_the_module_and_its_texts_and_the_module_loads PROPERTIES
    LABELS release TIMEOUT 300)
if(CMAKE_CROSSCOMPILING)
    set_tests_properties(release_zip_holds_the_module_and_its_texts_and_the_module_loads PROPERTIES
        FIXTURES_REQUIRED wine RESOURCE_GROUPS wine:1)
endif()

# Links the module and makes the zip a second time in this tree, and compares the bytes: the
# release is reproducible. It takes the module's link from Ninja, to run in a POSIX shell, and
# runs alone, as it links the module the other tests load.
if(CMAKE_GENERATOR MATCHES "Ninja" AND CMAKE_HOST_UNIX)
    add_test(NAME release_zip_is_made_again_byte_for_byte
             COMMAND ${CMAKE_COMMAND}
                     -DBUILD_DIR=${CMAKE_BINARY_DIR} -DNINJA=${CMAKE_MAKE_PROGRAM}
                     -DMODULE=$<TARGET_FILE:Halvane> -DZIP=${HALVANE_PACKAGE_FILE}
                     -DCPACK=${CMAKE_CPACK_COMMAND}
                     -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/release-reproduction
                     -P ${PROJECT_SOURCE_DIR}/cmake/check-reproducible-release.cmake)
    set_tests_properties(release_zip_is_made_again_byte_for_byte PROPERTIES
        LABELS release TIMEOUT 300 RUN_SERIAL TRUE)
endif()
