# CMake generated Testfile for 
# Source directory: /work/wt/integ
# Build directory: /work/wt/integ/build2
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[include_layers]=] "/usr/bin/python3" "/work/wt/integ/scripts/check_include_layers.py" "/work/wt/integ")
set_tests_properties([=[include_layers]=] PROPERTIES  LABELS "headless" _BACKTRACE_TRIPLES "/work/wt/integ/CMakeLists.txt;75;add_test;/work/wt/integ/CMakeLists.txt;0;")
add_test([=[include_layers_check_cases]=] "/usr/bin/python3" "/work/wt/integ/scripts/tests/check_include_layers_test.py")
set_tests_properties([=[include_layers_check_cases]=] PROPERTIES  LABELS "headless" _BACKTRACE_TRIPLES "/work/wt/integ/CMakeLists.txt;77;add_test;/work/wt/integ/CMakeLists.txt;0;")
subdirs("tests/support")
subdirs("geometry")
subdirs("model")
subdirs("files")
subdirs("render")
subdirs("view")
subdirs("edit")
subdirs("command")
subdirs("app")
subdirs("properties")
subdirs("extension")
subdirs("lisp")
