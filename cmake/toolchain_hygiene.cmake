find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Warnings for the project's own code only; third-party headers come in as system headers.
set(MEROVIN_WARNINGS -Wall -Wextra)
if(MEROVIN_WARNINGS_AS_ERRORS)
  list(APPEND MEROVIN_WARNINGS -Werror)
endif()

if(MEROVIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
