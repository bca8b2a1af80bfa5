# suite_library(<name> DIR <folder> [QT] [DEPS <targets>...])
#
# A library is every .cpp directly in <folder>; its tests are every .cpp in <folder>/tests,
# built into <name>_tests and registered with CTest. New units need no CMake edit. Window tests
# run offscreen on one 1920x1080 screen (testsupport/screens).
# Libraries marked QT are skipped in Qt-free builds.
function(suite_library name)
  cmake_parse_arguments(L "QT" "DIR" "DEPS;TEST_DEPS" ${ARGN})
  if(L_QT AND NOT SUITE_QT)
    return()
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/${L_DIR})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no units yet\n")
    set(srcs ${stub})
  endif()
  file(GLOB hdrs CONFIGURE_DEPENDS ${dir}/*.h)
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${dir})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  if(L_QT)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${L_TEST_DEPS} suite_testsupport GTest::gtest GTest::gmock)
    if(L_QT)
      target_link_libraries(${name}_tests PRIVATE suite_qt_test_main)
    else()
      target_link_libraries(${name}_tests PRIVATE GTest::gtest_main)
    endif()
    target_include_directories(${name}_tests PRIVATE ${dir}/tests)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name}_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/testsupport/screens/screen-1920x1080.json;SUITE_TESTDATA=${SUITE_TESTDATA_DIR}"
      TIMEOUT 600)
  endif()
endfunction()

# suite_program(<name> DIR <folder> VERSION <x.y.z> DEPS <targets>... [TEST_INCLUDES <dirs>...]
#               [TIMEOUT <seconds>])
#
# A windowed program: every source of <folder> but main.cpp in <name>_lib (shared with the tests
# and the benchmarks; <NAME>_VERSION is defined), the executable <name> in bin/ from main.cpp,
# beside bin/system/ (copied from <folder>/system, plus the drawn files of assets/), and the
# tests of <folder>/tests in <name>_tests, which know the program's path as <NAME>_EXE and run
# it offscreen (driven through SUITE_PROGRAM_DRIVER, see testsupport/ProgramRun.h). An install
# puts the program in bin/ and its system folder in share/<name>/system/, where it looks for it.
function(suite_program name)
  cmake_parse_arguments(P "" "DIR;VERSION;TIMEOUT" "DEPS;TEST_INCLUDES" ${ARGN})
  if(NOT P_TIMEOUT)
    set(P_TIMEOUT 600)
  endif()
  string(TOUPPER ${name} up)
  set(dir ${CMAKE_SOURCE_DIR}/${P_DIR})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(REMOVE_ITEM srcs ${dir}/main.cpp)
  add_library(${name}_lib STATIC ${srcs})
  target_include_directories(${name}_lib PUBLIC ${dir})
  target_link_libraries(${name}_lib PUBLIC ${P_DEPS} Qt6::Widgets)
  target_compile_definitions(${name}_lib PUBLIC ${up}_VERSION="${P_VERSION}")

  add_executable(${name} ${dir}/main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  if(EXISTS ${dir}/system)
    # Copied again whenever a file of <folder>/system changes, not only when the program links.
    file(GLOB_RECURSE sysfiles CONFIGURE_DEPENDS ${dir}/system/*)
    set(stamp ${CMAKE_BINARY_DIR}/stamps/${name}_system.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${dir}/system ${CMAKE_BINARY_DIR}/bin/system
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${sysfiles}
      VERBATIM)
    add_custom_target(${name}_system DEPENDS ${stamp})
    add_dependencies(${name} ${name}_system)
    install(DIRECTORY ${dir}/system/ DESTINATION share/${name}/system)
  endif()
  # The drawn pictures and sounds; an installed program gets its own icon (its .desktop entries
  # name it), the rest is installed by the programs that use it.
  if(TARGET system_files)
    add_dependencies(${name} system_files)
    install(FILES ${CMAKE_BINARY_DIR}/bin/system/Graphics/${name}.png DESTINATION share/${name}/system/Graphics)
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name}_lib suite_testsupport suite_qt_test_main GTest::gtest GTest::gmock)
    target_include_directories(${name}_tests PRIVATE ${dir}/tests ${P_TEST_INCLUDES})
    target_compile_definitions(${name}_tests PRIVATE ${up}_EXE="$<TARGET_FILE:${name}>"
                               SUITE_PROGRAM_DRIVER="$<TARGET_FILE:suite_program_driver>")
    add_dependencies(${name}_tests ${name} suite_program_driver)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name}_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/testsupport/screens/screen-1920x1080.json;SUITE_TESTDATA=${SUITE_TESTDATA_DIR}"
      TIMEOUT ${P_TIMEOUT})
    # The tests named ScreenFit once more on small screens of a set size.
    foreach(screen 1366x768 1024x768)
      add_test(NAME ${name}_screen_${screen} COMMAND ${name}_tests --gtest_filter=*ScreenFit*
               WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(${name}_screen_${screen} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/testsupport/screens/screen-${screen}.json;SUITE_TESTDATA=${SUITE_TESTDATA_DIR}"
        TIMEOUT ${P_TIMEOUT})
    endforeach()
  endif()
endfunction()
