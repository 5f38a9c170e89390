# Fails, naming each file and line, where a source in `folder` includes a system header for
# files, signals or threads: the format reaches them only through the files layer.
#   cmake -Dfolder=DIR -P no_system_files.cmake
cmake_minimum_required(VERSION 3.25)

set(headers "unistd\\.h|fcntl\\.h|signal\\.h|csignal|pthread\\.h|sys/[^>\"]*|thread|mutex"
    "|shared_mutex|condition_variable|future|fstream")
string(JOIN "" headers ${headers})
file(GLOB sources ${folder}/*.h ${folder}/*.cpp)
if(NOT sources)
    message(FATAL_ERROR "no sources in ${folder}")
endif()
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${headers})[>\"]")
    foreach(line IN LISTS lines)
        string(APPEND found "\n  ${source}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "system headers for files, signals or threads included:${found}")
endif()
