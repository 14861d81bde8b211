# CMake generated Testfile for 
# Source directory: /work/wt/integ/properties
# Build directory: /work/wt/integ/build2/properties
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/integ/build2/properties/properties_tests[1]_include.cmake")
include("/work/wt/integ/build2/properties/properties_app_tests[1]_include.cmake")
include("/work/wt/integ/build2/properties/properties_display_tests[1]_include.cmake")
