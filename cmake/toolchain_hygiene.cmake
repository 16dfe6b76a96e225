find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Precompiled headers are cached only with these sloppiness settings (ccache's "Precompiled headers"); the
  # launcher sets them, so no one's own ccache configuration has to.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

# Warnings for the project's own code only; third-party headers come in as system headers.
set(MEROVIN_WARNINGS -Wall -Wextra)
if(MEROVIN_WARNINGS_AS_ERRORS)
  list(APPEND MEROVIN_WARNINGS -Werror)
endif()

if(MEROVIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang 14 cannot emit its function-type check beside split coroutines ("Cannot represent a difference
    # across sections"); the rest of its set covers GCC's.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
