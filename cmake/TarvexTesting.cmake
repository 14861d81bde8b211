# tarvex_add_test(<name> [DISPLAY] SOURCES ... [LIBS ...])
# A GoogleTest program with the shared test main. Tests are labelled
# "headless" unless DISPLAY is given; each display test runs on an X server
# of its own, so that display tests can run in parallel.
# A GTEST_SKIP shows in CTest as a skipped test, not as a passed one.
function(tarvex_add_test name)
    cmake_parse_arguments(T "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE tarvex_test_support ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        TARVEX_SOURCE_SUPPORT_DIR="${TARVEX_SOURCE_SUPPORT_DIR}"
        TARVEX_TESTDATA_DIR="${TARVEX_TESTDATA_DIR}"
        TARVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    if(T_DISPLAY)
        set(label display)
        # The one way CMake 3.25 offers to wrap a discovered test's command.
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/run_on_own_display.sh)
    else()
        set(label headless)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${label} TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
