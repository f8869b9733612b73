# Fails when the linker map of viewer_link_check names a library of the
# solver services or the solver core, or does not name the readers at all.
file(READ ${MAP} map)
if(NOT map MATCHES "libkor_fields\\.a" OR NOT map MATCHES "libkor_smatrix\\.a")
  message(FATAL_ERROR "${MAP}: the readers' libraries are not in the link map")
endif()
foreach(forbidden libkor_services libkor_core_ libkor_task libkor_solver)
  if(map MATCHES "${forbidden}[^ \n]*\\.a\\(([^)]+)\\)")
    message(FATAL_ERROR "${MAP}: ${CMAKE_MATCH_0} is linked into the viewer check")
  endif()
endforeach()
