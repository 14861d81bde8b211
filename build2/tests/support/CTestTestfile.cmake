# CMake generated Testfile for 
# Source directory: /work/wt/integ/tests/support
# Build directory: /work/wt/integ/build2/tests/support
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/integ/build2/tests/support/test_support_tests[1]_include.cmake")
