include(GoogleTest)
find_package(GTest REQUIRED)

# zerb_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2] [TIMEOUT seconds]
#                [RESOURCE_LOCK name] [WHOLE_TIMEOUT seconds])
# One test executable, its cases registered with CTest one by one. Cases that share a
# RESOURCE_LOCK never run at the same time.
# The executable is registered once more as "NAME.whole" (label "whole" besides its own): all its
# cases in one process, as a developer runs it, so that a case that leaves something behind for
# the next (a pending timer or queued call, changed global state) fails. WHOLE_TIMEOUT bounds that
# run (default 300 s). In an AddressSanitizer build it also reports a use of a stack frame that has
# returned, the usual result of a call left pending by an earlier case.
function(zerb_add_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT;RESOURCE_LOCK;WHOLE_TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  set(extra_properties "")
  if(ARG_TIMEOUT)
    list(APPEND extra_properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND extra_properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main zerb_warnings)
  # GoogleTest's printer for a type is a template the linker keeps once per executable: a file
  # that compared QStrings without the QString printer in view made every file print them as
  # bytes. Each file of a Qt test therefore sees the printer.
  if("zerb_gui_test_main" IN_LIST ARG_LIBS)
    target_compile_options(${name} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/QStringPrinter.h")
  endif()
  # The labels are set apart: PROPERTIES is read as name-value pairs, and a list of labels there
  # would be taken apart, its second label read as a property's name and every pair after it
  # shifted (so a RESOURCE_LOCK was lost). The tests are known only when ctest runs, so a file
  # included after the discovery labels them by the list the discovery leaves.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${extra_properties})
  set(label_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${label_file}"
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")

  if(NOT ARG_WHOLE_TIMEOUT)
    set(ARG_WHOLE_TIMEOUT 300)
  endif()
  add_test(NAME ${name}.whole COMMAND ${name})
  set_tests_properties(${name}.whole PROPERTIES LABELS "whole;${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_WHOLE_TIMEOUT})
  if(ARG_RESOURCE_LOCK)
    set_tests_properties(${name}.whole PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  if(ZERB_SANITIZE STREQUAL "address")
    set_tests_properties(${name}.whole PROPERTIES
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_stack_use_after_return=1")
  endif()
endfunction()

# zerb_add_benchmark(NAME SOURCES a.cpp LIBS lib1)
# Benchmarks are built with the tests but run only by hand (see README).
function(zerb_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark zerb_warnings)
endfunction()

# zerb_add_gtest_variant(NAME SUFFIX suffix ENVIRONMENT "A=1;B=2" [LABELS l1 l2])
# A test executable made by zerb_add_gtest run once more, all its cases in one process, as
# "NAME [suffix]" in the given environment besides the offscreen platform: the same tests on another
# screen scale or with another font, say.
function(zerb_add_gtest_variant name)
  cmake_parse_arguments(ARG "" "SUFFIX" "ENVIRONMENT;LABELS" ${ARGN})
  set(test "${name} [${ARG_SUFFIX}]")
  add_test(NAME ${test} COMMAND ${name})
  set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}" TIMEOUT 300)
  if(ZERB_SANITIZE STREQUAL "address")
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_stack_use_after_return=1")
  endif()
endfunction()
