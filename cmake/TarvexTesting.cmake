# Test files are compiled in batches of this many: most of a test file's
# compile time goes to the headers it shares with the others. 1 turns it off.
set(TARVEX_TEST_BATCH_SIZE 8 CACHE STRING "Test files compiled as one translation unit")

# tarvex_test_batches(<target> <out-var> <sources>...)
# Sets <out-var> to the sources to compile: test files in generated batches,
# and on their own the files a batch cannot hold (ones that define macros or
# test them, which would reach the files after them).
function(tarvex_test_batches target out_var)
    set(single "")
    set(batchable "")
    foreach(source IN LISTS ARGN)
        file(STRINGS "${source}" macro_lines REGEX "^[ \t]*#[ \t]*(define|if|undef)")
        if(NOT source MATCHES "_test\\.cpp$" OR macro_lines)
            list(APPEND single "${source}")
        else()
            list(APPEND batchable "${source}")
        endif()
    endforeach()
    list(LENGTH batchable count)
    if(TARVEX_TEST_BATCH_SIZE LESS 2 OR count LESS 2)
        set(${out_var} ${ARGN} PARENT_SCOPE)
        return()
    endif()
    set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
    set(index 0)
    set(batches "")
    foreach(first RANGE 0 ${count} ${TARVEX_TEST_BATCH_SIZE})
        if(first EQUAL count)
            break()
        endif()
        list(SUBLIST batchable ${first} ${TARVEX_TEST_BATCH_SIZE} members)
        set(output "${batch_dir}/batch_${index}.cpp")
        add_custom_command(OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DSOURCES=${members}"
                    -P "${PROJECT_SOURCE_DIR}/cmake/TarvexTestBatch.cmake"
            DEPENDS ${members} "${PROJECT_SOURCE_DIR}/cmake/TarvexTestBatch.cmake"
            COMMENT "Batching test files of ${target} (${index})"
            VERBATIM)
        list(APPEND batches "${output}")
        math(EXPR index "${index} + 1")
    endforeach()
    # Test code gains little from full optimisation and costs most of it.
    set_source_files_properties(${single} ${batches} PROPERTIES COMPILE_OPTIONS -O1)
    set(${out_var} ${single} ${batches} PARENT_SCOPE)
endfunction()

# tarvex_add_test(<name> [DISPLAY] SOURCES ... [LIBS ...])
# A GoogleTest program with the shared test main. Tests are labelled
# "headless" unless DISPLAY is given; each display test runs on an X server
# of its own, so that display tests can run in parallel.
# A GTEST_SKIP shows in CTest as a skipped test, not as a passed one.
function(tarvex_add_test name)
    cmake_parse_arguments(T "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
    tarvex_test_batches(${name} sources ${T_SOURCES})
    add_executable(${name} ${sources})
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
