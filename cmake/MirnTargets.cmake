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

# mirn_add_test(<name> LABEL <labels...> SOURCES <files...> DEPS <targets...>
#               [TIMEOUT <seconds>] [IN <program>])
#   One GoogleTest executable, registered with CTest as one test under the
#   labels, headless (offscreen Qt), with the fixture writer's path known. The
#   program starts once, so its suites set up their shared fixtures once; run
#   single cases with the program's --gtest_filter. The test support and the
#   polygon oracle come compiled, as libraries.
#
#   With IN, the sources join <program>, one executable of this directory
#   compiled as one unit with the other tests IN it, so that the headers they
#   share are read once. <name> is then a link to <program> (and a build target
#   of that name): started under that name, it runs the cases of <name>'s own
#   sources only, as its own program did. The tests of one program must not
#   share helper names, and the directory and tests/ are on its include path.
#   A case must be written in a test's source: the program refuses to run,
#   under any name, while it holds a case from a file no test of it lists (a
#   header), and names the case and the file.
function(mirn_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;IN" "LABEL;SOURCES;DEPS" ${ARGN})
  if(ARG_IN)
    set(target ${ARG_IN})
    if(NOT TARGET ${target})
      add_executable(${target})
      _mirn_test_program(${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
      target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
      # (A deferred call reads its arguments when it runs: put the name in now.)
      cmake_language(EVAL CODE "cmake_language(DEFER CALL _mirn_write_test_programs [[${target}]])")
    endif()
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    set(files)
    foreach(s ${ARG_SOURCES})
      get_filename_component(s ${s} ABSOLUTE)
      file(RELATIVE_PATH s ${PROJECT_SOURCE_DIR} ${s})
      string(APPEND files " \"${s}\",")
    endforeach()
    set_property(TARGET ${target} APPEND_STRING PROPERTY MIRN_TEST_PROGRAMS
                 "    {\"${name}\", {${files}}},\n")
    set(link ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${target} ${link} VERBATIM)
    add_custom_target(${name})
    add_dependencies(${name} ${target})
    set(command ${link})
  else()
    add_executable(${name} ${ARG_SOURCES})
    _mirn_test_program(${name})
    # The sources of a program are compiled as one unit, so that the headers
    # they share are read once.
    list(LENGTH ARG_SOURCES count)
    if(count GREATER 1)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set(command ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 1500)
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

function(_mirn_test_program target)
  # Linked without the libraries' debug sections (the program keeps them) in
  # the default build; a Debug or sanitizer build keeps them for the debugger
  # and the sanitizer's reports.
  if(NOT MIRN_SANITIZE)
    target_link_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Wl,-S>)
  endif()
  target_link_libraries(${target} PRIVATE mirn_testsupport mirn_polygon_oracle GTest::gtest GTest::gmock)
endfunction()

# The table of a shared test program: which sources' cases each name runs.
function(_mirn_write_test_programs target)
  get_property(rows TARGET ${target} PROPERTY MIRN_TEST_PROGRAMS)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_programs.cpp)
  file(GENERATE OUTPUT ${out} CONTENT
"// Written by the build: the cases each name of ${target} runs, by source.
#include \"support/test_programs.h\"

[[maybe_unused]] static const bool kRegistered = mirn::test::RegisterTestPrograms({
${rows}});
")
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON GENERATED ON)
endfunction()
