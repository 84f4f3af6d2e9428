# Shared build helpers.

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(sonavell_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(NOT child STREQUAL "tests" AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# sonavell_test_code(target...): the code of tests and their fixtures. Line tables are enough to
# name a failing line, and full debug information makes these macro-heavy files compile about 40 %
# longer; unoptimised (the code under test keeps the tree's level) they compile in half the time
# or less, with the sanitizers' checks left in.
function(sonavell_test_code)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -g1 -O0)
  endforeach()
endfunction()

# sonavell_window_layer(): the targets the current folder makes from here on are windows and what
# they share (Qt). In the sanitizer trees their code compiles unoptimised, in about half the time:
# it waits on the user and on playback, and the engine under it keeps its level.
function(sonavell_window_layer)
  if(SONAVELL_SANITIZER_TREE)
    add_compile_options(-O0)
  endif()
endfunction()

# sonavell_fixtures(NAME target SOURCES a.cpp LIBS libs...): a static library of test fixtures,
# compiled once for every test executable that builds with them.
function(sonavell_fixtures)
  cmake_parse_arguments(X "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${X_NAME} STATIC ${X_SOURCES})
  target_include_directories(${X_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${X_NAME} PUBLIC ${X_LIBS})
  sonavell_test_code(${X_NAME})
endfunction()

# sonavell_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable, its tests registered with CTest one by one. Its files compile in
# batches (sonavell_unity): a batch reads the test framework's headers and instantiates its
# templates once.
function(sonavell_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  sonavell_unity(${T_NAME})
  sonavell_test_code(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} sv_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS ${T_NAME} ENVIRONMENT "SONAVELL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# sonavell_unity(target...): the target's files compile in batches of eight (a unity build), with
# the same debug information: most of a file's time goes to the headers it shares with the others.
# Two files of one batch must not both define a name of their own (anonymous namespace, static);
# one that does stays out of the batches (source property SKIP_UNITY_BUILD_INCLUSION).
function(sonavell_unity)
  set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# sonavell_library(NAME target [DEPS libs...])
# A static library of every .cpp file directly in the current folder, compiled in batches.
function(sonavell_library)
  cmake_parse_arguments(L "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${L_NAME} STATIC ${sources})
  sonavell_unity(${L_NAME})
  target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
endfunction()

# sonavell_folder_tests(NAME target LIBS libs... [EXCLUDE tests/fixture.cpp...])
# One test executable of every .cpp file in the current folder's tests/ (not its sub-folders) but
# those EXCLUDE names (fixtures that a library of their own holds).
function(sonavell_folder_tests)
  cmake_parse_arguments(F "" "NAME" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(TRANSFORM F_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(F_EXCLUDE)
    list(REMOVE_ITEM sources ${F_EXCLUDE})
  endif()
  if(sources)
    sonavell_test(NAME ${F_NAME} SOURCES ${sources} LIBS ${F_LIBS})
  endif()
endfunction()

# sonavell_fuzzers(LIBS libs...)
# With SONAVELL_FUZZ (clang only): one libFuzzer harness of every tests/fuzz/*_fuzz.cpp of the current
# folder. Never run by ctest; tools/fuzz/run_fuzzers.sh runs them.
function(sonavell_fuzzers)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  if(NOT SONAVELL_FUZZ)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SONAVELL_FUZZ needs clang (configure with CXX=clang++)")
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(src IN LISTS fuzzers)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
endfunction()

# sonavell_widget_executable(source LIBS libs...): one Qt Test executable (named as its source) of
# the program's windows.
function(sonavell_widget_executable src)
  cmake_parse_arguments(W "" "" "LIBS" ${ARGN})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  sonavell_test_code(${name})
  # Exported symbols name the test's own frames in stack traces. One define symbol for all of them
  # (none is read) keeps their compile options alike, as the shared precompiled headers need.
  set_target_properties(${name} PROPERTIES AUTOMOC ON ENABLE_EXPORTS ON DEFINE_SYMBOL SONAVELL_WINDOW_TEST)
  target_link_libraries(${name} PRIVATE ${W_LIBS})
  # The tiny VST plug-ins of the host's tests.
  add_dependencies(${name} vst_test_plugins)
  target_compile_definitions(${name} PRIVATE TEST_PLUGIN_DIR="${CMAKE_BINARY_DIR}/synth/vst/testplugins")
  sonavell_widget_test_headers(${name})
endfunction()

# sonavell_widget_test_headers(target): the headers every window test reads first (Qt's widgets
# and test library, the standard library), about half of such a file's compile time, compiled once
# per folder: its first window test precompiles them and the others take them from it (a folder's
# window tests share their compile options; the two folders' tests name their own folders in Qt's
# test macros). A compiler cache takes precompiled headers only with the sloppiness setup.sh sets.
function(sonavell_widget_test_headers target)
  # The tests include their own moc output: the generated file of the others is empty, and with
  # the headers it would take seconds to read them.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  get_property(first DIRECTORY PROPERTY SONAVELL_WIDGET_TEST_HEADERS)
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    # A folder may name headers of its own that all its window tests read (SONAVELL_WINDOW_TEST_HEADERS).
    set(own ${SONAVELL_WINDOW_TEST_HEADERS})
    list(TRANSFORM own PREPEND ${PROJECT_SOURCE_DIR}/)
    target_precompile_headers(${target} PRIVATE <QtWidgets> <QtTest> <algorithm> <filesystem> <functional>
      <memory> <string> <vector> ${own})
    set_property(DIRECTORY PROPERTY SONAVELL_WIDGET_TEST_HEADERS ${target})
  endif()
endfunction()

# sonavell_widget_test(source LIBS libs...): one Qt Test executable, run offscreen.
function(sonavell_widget_test src)
  sonavell_widget_executable(${src} ${ARGN})
  # The sanitizer build reports leaks; those of the system's libraries under the windows are not ours.
  set(window_lsan "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/program/tests/lsan_program.supp")
  get_filename_component(name ${src} NAME_WE)
  add_test(NAME gui.${name} COMMAND ${name})
  set_tests_properties(gui.${name} PROPERTIES TIMEOUT 300 LABELS widget_tests
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SONAVELL_SOURCE_DIR=${PROJECT_SOURCE_DIR};${window_lsan}")
  # Under the thread sanitizer: Qt's own libraries are not instrumented (the file names what is
  # left unchecked). A window test starts no process (the window's desktop tools are fakes): a
  # process started from a threaded program leaves the sanitizer checking nothing from then on,
  # and the test then ends at its next thread rather than passing unchecked.
  if(SONAVELL_TSAN)
    set_property(TEST gui.${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      "TSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/program/tests/tsan_qt.supp")
  endif()
endfunction()
