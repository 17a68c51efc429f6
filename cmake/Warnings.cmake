# Compiler warnings shared by every target of the project.
function(vestrin_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Woverloaded-virtual -Wold-style-cast -Wcast-qual -Wnull-dereference)
  if(VESTRIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
