# Fails when the linker map of KORPLOT names an object of the pattern engine
# or of KORLOBE, or does not name KORPLOT's own library at all.
file(READ ${MAP} map)
if(NOT map MATCHES "libkor_korplot\\.a\\(")
  message(FATAL_ERROR "${MAP}: KORPLOT's library is not in the link map")
endif()
foreach(forbidden "libkor_graph_viewer\\.a\\([^)]+\\)" "libkor_korlobe[a-z_]*\\.a\\([^)]+\\)"
                  "\\((deviation|emitter|pattern_cache)[a-z_]*\\.cpp\\.o\\)")
  if(map MATCHES "${forbidden}")
    message(FATAL_ERROR "${MAP}: ${CMAKE_MATCH_0} is linked into KORPLOT")
  endif()
endforeach()
