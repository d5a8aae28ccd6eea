# Warnings are errors for the project's own targets.
function(tilepop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # The engine's init(...) overloads sit beside the virtual init() on purpose; emscripten's clang
  # counts that under -Wall, the desktop compiler does not.
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
endfunction()
