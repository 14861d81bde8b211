# CMake generated Testfile for 
# Source directory: /work/wt/integ/model
# Build directory: /work/wt/integ/build2/model
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/integ/build2/model/model_tests[1]_include.cmake")
