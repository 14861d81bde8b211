# cmake -DOUTPUT=<file.cpp> -DSOURCES=<a.cpp;b.cpp;...> -P TarvexTestBatch.cmake
# Writes one translation unit that compiles several test files: the headers
# they include come first, at file scope, then each file inside a namespace of
# its own, so that helpers of the same name in two files do not meet. The
# headers' guards keep each file's own includes from opening them again inside
# its namespace. Paths are written relative to the output, so that checkouts
# in other folders share compiled batches through ccache.
cmake_minimum_required(VERSION 3.25)

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
set(include_regex "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]+[>\"])")

set(headers "")
set(bodies "")
set(index 0)
foreach(source IN LISTS SOURCES)
    get_filename_component(source_dir "${source}" DIRECTORY)
    file(STRINGS "${source}" include_lines REGEX "${include_regex}")
    foreach(line IN LISTS include_lines)
        string(REGEX MATCH "${include_regex}" _ "${line}")
        set(name "${CMAKE_MATCH_1}")
        if(name MATCHES "^\"(.*)\"$")
            # A quoted include beside the file: found from the batch by its path.
            set(beside "${source_dir}/${CMAKE_MATCH_1}")
            if(EXISTS "${beside}")
                file(RELATIVE_PATH relative "${output_dir}" "${beside}")
                set(name "\"${relative}\"")
            endif()
        endif()
        list(APPEND headers "#include ${name}")
    endforeach()
    file(RELATIVE_PATH relative "${output_dir}" "${source}")
    string(APPEND bodies "namespace {\nnamespace test_file_${index} {\n#include \"${relative}\"\n}\n}\n")
    math(EXPR index "${index} + 1")
endforeach()

list(REMOVE_DUPLICATES headers)
string(JOIN "\n" header_text ${headers})
set(text "// Generated from the test files named below; edit those, not this.\n${header_text}\n${bodies}")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old_text)
    if(old_text STREQUAL text)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
