# Additional clean files
cmake_minimum_required(VERSION 3.16)

if("${CONFIG}" STREQUAL "" OR "${CONFIG}" STREQUAL "RelWithDebInfo")
  file(REMOVE_RECURSE
  "app/CMakeFiles/app_tests_autogen.dir/AutogenUsed.txt"
  "app/CMakeFiles/app_tests_autogen.dir/ParseCache.txt"
  "app/CMakeFiles/tarvex_app_autogen.dir/AutogenUsed.txt"
  "app/CMakeFiles/tarvex_app_autogen.dir/ParseCache.txt"
  "app/app_tests_autogen"
  "app/tarvex_app_autogen"
  "extension/CMakeFiles/tarvex_extension_api_autogen.dir/AutogenUsed.txt"
  "extension/CMakeFiles/tarvex_extension_api_autogen.dir/ParseCache.txt"
  "extension/tarvex_extension_api_autogen"
  "properties/CMakeFiles/tarvex_properties_autogen.dir/AutogenUsed.txt"
  "properties/CMakeFiles/tarvex_properties_autogen.dir/ParseCache.txt"
  "properties/tarvex_properties_autogen"
  )
endif()
