# One static library per folder: every .cpp below the folder except its tests/.
# Includes are written from the repository root ("foundation/kor_lib_error.h").
function(kor_library target)
  cmake_parse_arguments(K "" "" "DEPS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  foreach(dir IN LISTS K_EXCLUDE_DIRS)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(NOT srcs)
    # A folder whose sources are still to come: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${K_DEPS} Threads::Threads)
    set_property(TARGET ${target} PROPERTY KOR_OWNED_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${K_DEPS} Threads::Threads)
  set_property(TARGET ${target} PROPERTY KOR_OWNED_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# One test program per folder: every .cpp in <folder>/tests/.
# KOR_TEST_DATA_DIR points at <folder>/tests/data, KOR_TEST_TMP_DIR at a scratch
# folder of the build tree. PROPERTIES are added to every test of the program.
function(kor_tests target)
  if(NOT KOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(K "" "" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${K_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_property(TARGET ${target} PROPERTY KOR_OWNED_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  if(KOR_TEST_OPTIMIZATION)
    # The test sources themselves need little optimisation: the code under
    # test is in the libraries, built with the preset's flags. This halves
    # the time a build spends on them.
    target_compile_options(${target} PRIVATE ${KOR_TEST_OPTIMIZATION})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O3 sees a restrict overlap in its own operator+("text",
    # std::string&&), which the tests use throughout to build names and lines.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${target}_scratch)
  file(MAKE_DIRECTORY ${scratch})
  target_compile_definitions(${target} PRIVATE
    KOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    KOR_TEST_TMP_DIR="${scratch}")
  # Test names come from the name generators alone: a printed parameter would
  # put the bytes of a struct (pointers included) into the name.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "POCL_CACHE_DIR=${CMAKE_BINARY_DIR}/pocl_cache" ${K_PROPERTIES})
endfunction()

# A fixture that runs kor_vxx headless on a shipped example task in a fresh
# folder, once per test run, before the tests of target that require it;
# they find the folder in the compile definition folder_define.
function(kor_example_run target fixture task folder folder_define)
  if(NOT TARGET ${target})
    return()
  endif()
  add_dependencies(${target} kor_vxx)
  target_compile_definitions(${target} PRIVATE ${folder_define}="${folder}")
  add_test(NAME ${fixture}
    COMMAND ${CMAKE_COMMAND}
      -DSOLVER=$<TARGET_FILE:kor_vxx>
      -DTASK=${task}
      -DFOLDER=${folder}
      -P ${PROJECT_SOURCE_DIR}/cmake/run_example.cmake)
  set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture})
endfunction()

# Every target below dir, subfolders included.
function(kor_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kor_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# A test that each target links every target whose headers its sources and
# headers include: writes what the check needs to know of the targets (the
# folder each owns, its sources, what it links) and runs
# check_include_dependencies.cmake on it; APART holds "folder=other,other..."
# rules (no target of folder links anything of the others). Called once,
# after every folder.
function(kor_include_dependencies_test)
  cmake_parse_arguments(K "" "" "APART" ${ARGN})
  if(NOT KOR_BUILD_TESTS)
    return()
  endif()
  kor_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(text "set(KOR_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  set(names "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    list(APPEND names ${t})
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(owned ${t} KOR_OWNED_DIR)
    if(NOT owned AND type MATCHES "LIBRARY$")
      # An aggregate (an interface library of other folders' libraries).
      set(owned "")
      set(aggregate 1)
    else()
      set(aggregate 0)
    endif()
    if(NOT owned)
      set(owned "")
    endif()
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
      set(srcs "")
    else()
      get_target_property(links ${t} LINK_LIBRARIES)
      get_target_property(srcs ${t} SOURCES)
      list(TRANSFORM srcs PREPEND "${dir}/" REGEX "^[^/]")
    endif()
    if(NOT links)
      set(links "")
    endif()
    string(APPEND text "set(KOR_T_${t}_TYPE ${type})\nset(KOR_T_${t}_AGGREGATE ${aggregate})\n"
                       "set(KOR_T_${t}_OWNS \"${owned}\")\nset(KOR_T_${t}_LINKS \"${links}\")\n"
                       "set(KOR_T_${t}_SOURCES \"${srcs}\")\n")
  endforeach()
  string(APPEND text "set(KOR_TARGETS \"${names}\")\n")
  set(manifest ${CMAKE_BINARY_DIR}/kor_targets.cmake)
  file(WRITE ${manifest} "${text}")
  add_test(NAME include_dependencies
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} "-DAPART=${K_APART}"
      -P ${PROJECT_SOURCE_DIR}/cmake/check_include_dependencies.cmake)
endfunction()
