# CMake generated Testfile for 
# Source directory: /work/wt/integ/command/tests/harness
# Build directory: /work/wt/integ/build2/command/tests/harness
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
