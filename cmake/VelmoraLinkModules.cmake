# Component and asset types register themselves from static initialisers in their own files, so the
# linker must keep every object file of a module even when nothing names it. Installed with the framework's
# package: a game built against it links the modules the same way.
# A module brings the modules it links with it (whole as well), so naming the highest ones is enough; one that
# another of the list brings is left to it, since named again it would be linked whole twice.
function(velmora_link_modules target)
  set(_brought "")
  foreach(_m IN LISTS ARGN)
    if(TARGET ${_m})
      get_property(_below TARGET ${_m} PROPERTY VELMORA_MODULES_BELOW)
      list(APPEND _brought ${_below})
    endif()
  endforeach()
  foreach(_m IN LISTS ARGN)
    if(NOT TARGET ${_m} OR _m IN_LIST _brought)
      continue()
    endif()
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_m}>")
  endforeach()
endfunction()
