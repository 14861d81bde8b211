# CMake generated Testfile for 
# Source directory: /work/wt/integ/files
# Build directory: /work/wt/integ/build2/files
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/integ/build2/files/files_tests[1]_include.cmake")
