# CMake generated Testfile for 
# Source directory: /work/wt/integ/lisp
# Build directory: /work/wt/integ/build2/lisp
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/integ/build2/lisp/lisp_tests[1]_include.cmake")
include("/work/wt/integ/build2/lisp/lisp_module_tests[1]_include.cmake")
include("/work/wt/integ/build2/lisp/lisp_display_tests[1]_include.cmake")
