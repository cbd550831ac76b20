# Helpers shared by every folder's CMakeLists.txt.

# tqpx_add_standin(NAME SOURCES... [DEPENDS libs...])
#   One shared library per stand-in: libtqpx_<NAME>.so, found by its header platform/<NAME>.h.
function(tqpx_add_standin name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT A_SOURCES)
    message(STATUS "stand-in ${name}: no sources yet, skipped")
    return()
  endif()
  add_library(tqpx_${name} SHARED ${A_SOURCES})
  target_include_directories(tqpx_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(A_DEPENDS)
    target_link_libraries(tqpx_${name} PUBLIC ${A_DEPENDS})
  endif()
  install(TARGETS tqpx_${name} LIBRARY DESTINATION lib)
endfunction()

# tqpx_add_gtest(NAME SOURCES... [LIBS libs...] [TIMEOUT seconds])
#   A GoogleTest program whose cases each run as a CTest test in their own process
#   (the root object can be made once per process), with a timeout and the
#   offscreen window platform.
function(tqpx_add_gtest name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 60)
  endif()
  # A source that does not exist yet (a suite being written in the same tree)
  # leaves the suite out with a warning instead of breaking the configure step.
  foreach(src ${A_SOURCES})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(WARNING "test ${name}: ${src} is missing; suite left out")
      return()
    endif()
  endforeach()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # Where the tests find their fixtures and the built programs.
  target_compile_definitions(${name} PRIVATE TQPX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TQPX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${A_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/fonts.conf")
endfunction()
