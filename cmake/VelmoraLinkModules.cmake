# Component and asset types register themselves from static initialisers in their own files, so the
# linker must keep every object file of a module even when nothing names it. Installed with the framework's
# package: a game built against it links the modules the same way.
function(velmora_link_modules target)
  foreach(_m IN LISTS ARGN)
    if(NOT TARGET ${_m})
      continue()
    endif()
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_m}>")
  endforeach()
endfunction()
