# Helpers shared by every directory.
#
# mirn_add_library(<name> [UI] DEPS <targets...>)
#   Globs the *.cpp/*.h of the current source directory (or of its ui/ folder
#   with UI) into the static library mirn_<name> (mirn_<name>_ui with UI).
#   Engine libraries must not link Qt Widgets; window code goes to ui/.
function(mirn_add_library name)
  cmake_parse_arguments(ARG "UI" "" "DEPS" ${ARGN})
  if(ARG_UI)
    set(target mirn_${name}_ui)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/ui)
  else()
    set(target mirn_${name})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    set_target_properties(${target} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# mirn_add_test(<name> LABEL <label> SOURCES <files...> DEPS <targets...>)
#   One GoogleTest executable, registered with CTest as one test under the
#   label, headless (offscreen Qt), with the fixture writer's path known. The
#   program starts once, so its suites set up their shared fixtures once; run
#   single cases with the program's --gtest_filter. The test support and the
#   polygon oracle come compiled, as libraries.
function(mirn_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The sources of a program are compiled as one unit, so that the headers
  # they share are read once; a source whose helpers take the same names as
  # another's is marked SKIP_UNITY_BUILD_INCLUSION and compiled on its own.
  list(LENGTH ARG_SOURCES count)
  if(count GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
  # Linked without the libraries' debug sections (the program keeps them) in
  # the default build; a Debug or sanitizer build keeps them for the debugger
  # and the sanitizer's reports.
  if(NOT MIRN_SANITIZE)
    target_link_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Wl,-S>)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} mirn_testsupport mirn_polygon_oracle GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 1500)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
