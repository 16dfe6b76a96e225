# Compiles every Qt-free Windows source for Windows, and the resource script, so that they cannot rot.
file(GLOB_RECURSE sources ${SOURCE_DIR}/host/os/windows/*.cpp ${SOURCE_DIR}/platform/os/windows/*.cpp
     ${SOURCE_DIR}/host/startup_task_backend.cpp ${SOURCE_DIR}/host/utf8_arguments.cpp)
file(MAKE_DIRECTORY ${WORK_DIR})
set(failed FALSE)
foreach(source IN LISTS sources)
  file(READ ${source} text)
  if(text MATCHES "#include <Q")
    message(SEND_ERROR "${source} includes Qt; Windows-only sources stay Qt-free")
    set(failed TRUE)
    continue()
  endif()
  execute_process(
    COMMAND ${MINGW_CXX} -std=c++20 -fsyntax-only -Wall -Wextra -DUNICODE -D_UNICODE
            -I${SOURCE_DIR} -I${GENERATED_DIR} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "mingw compile of ${source} failed:\n${out}${err}")
    set(failed TRUE)
  endif()
endforeach()
file(GLOB resources ${SOURCE_DIR}/host/os/windows/*.rc)
foreach(rc IN LISTS resources)
  execute_process(
    COMMAND ${MINGW_WINDRES} -I${SOURCE_DIR}/host/os/windows -I${GENERATED_DIR} ${rc} -o ${WORK_DIR}/resources.o
    WORKING_DIRECTORY ${SOURCE_DIR}/host/os/windows
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "windres of ${rc} failed:\n${out}${err}")
    set(failed TRUE)
  endif()
endforeach()
list(LENGTH sources count)
if(failed)
  message(FATAL_ERROR "Windows sources do not compile")
endif()
message(STATUS "${count} Windows sources and the resource script compile")
