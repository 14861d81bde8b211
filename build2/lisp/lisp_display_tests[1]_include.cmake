if(EXISTS "/work/wt/integ/build2/lisp/lisp_display_tests")
  if(NOT EXISTS "/work/wt/integ/build2/lisp/lisp_display_tests[1]_tests.cmake" OR
     NOT "/work/wt/integ/build2/lisp/lisp_display_tests[1]_tests.cmake" IS_NEWER_THAN "/work/wt/integ/build2/lisp/lisp_display_tests" OR
     NOT "/work/wt/integ/build2/lisp/lisp_display_tests[1]_tests.cmake" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
    include("/usr/share/cmake-3.25/Modules/GoogleTestAddTests.cmake")
    gtest_discover_tests_impl(
      TEST_EXECUTABLE [==[/work/wt/integ/build2/lisp/lisp_display_tests]==]
      TEST_EXECUTOR [==[/work/wt/integ/tests/support/run_on_own_display.sh]==]
      TEST_WORKING_DIR [==[/work/wt/integ/build2/lisp]==]
      TEST_EXTRA_ARGS [==[]==]
      TEST_PROPERTIES [==[LABELS;display;TIMEOUT;300;SKIP_REGULAR_EXPRESSION;\[  SKIPPED \]]==]
      TEST_PREFIX [==[]==]
      TEST_SUFFIX [==[]==]
      TEST_FILTER [==[]==]
      NO_PRETTY_TYPES [==[FALSE]==]
      NO_PRETTY_VALUES [==[FALSE]==]
      TEST_LIST [==[lisp_display_tests_TESTS]==]
      CTEST_FILE [==[/work/wt/integ/build2/lisp/lisp_display_tests[1]_tests.cmake]==]
      TEST_DISCOVERY_TIMEOUT [==[5]==]
      TEST_XML_OUTPUT_DIR [==[]==]
    )
  endif()
  include("/work/wt/integ/build2/lisp/lisp_display_tests[1]_tests.cmake")
else()
  add_test(lisp_display_tests_NOT_BUILT lisp_display_tests_NOT_BUILT)
endif()
