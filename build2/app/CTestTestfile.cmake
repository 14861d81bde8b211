# CMake generated Testfile for 
# Source directory: /work/wt/integ/app
# Build directory: /work/wt/integ/build2/app
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/integ/build2/app/app_tests[1]_include.cmake")
include("/work/wt/integ/build2/app/app_display_tests[1]_include.cmake")
