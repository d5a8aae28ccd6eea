# Warnings are errors for the project's own targets, with either compiler.
function(tilepop_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Wpedantic -Wnon-virtual-dtor -Wold-style-cast -Werror)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR EMSCRIPTEN)
    # The engine's create/init(args...) pattern overloads Node::init on purpose.
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
endfunction()
