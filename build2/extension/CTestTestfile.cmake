# CMake generated Testfile for 
# Source directory: /work/wt/integ/extension
# Build directory: /work/wt/integ/build2/extension
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/integ/build2/extension/proxy_tests[1]_include.cmake")
include("/work/wt/integ/build2/extension/extension_tests[1]_include.cmake")
include("/work/wt/integ/build2/extension/extension_display_tests[1]_include.cmake")
