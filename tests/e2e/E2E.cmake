# End-to-end tests. Each tests/e2e/tst_<name>.cpp is a QtTest program that
# starts its own Xvfb (see support/E2ESession.h), runs the platform code in
# process against it, and drives the desktop with xdotool and xclip. The
# target window program they type into is built here too.
set(e2e_dir ${CMAKE_CURRENT_LIST_DIR})

file(GLOB e2e_target_sources CONFIGURE_DEPENDS ${e2e_dir}/target/*.cpp ${e2e_dir}/target/*.h)
add_executable(tallowfen-e2e-target ${e2e_target_sources})
target_link_libraries(tallowfen-e2e-target PRIVATE Qt6::Widgets)

file(GLOB e2e_support_sources CONFIGURE_DEPENDS ${e2e_dir}/support/*.cpp ${e2e_dir}/support/*.h)
add_library(tallowfen_e2e_support STATIC ${e2e_support_sources})
target_include_directories(tallowfen_e2e_support PUBLIC ${e2e_dir}/support)
target_link_libraries(tallowfen_e2e_support PUBLIC tallowfen_test_support)
target_compile_definitions(tallowfen_e2e_support
  PRIVATE TALLOWFEN_E2E_TARGET="$<TARGET_FILE:tallowfen-e2e-target>"
          TALLOWFEN_E2E_TARGET_DIR="${e2e_dir}/target"
          TALLOWFEN_EXECUTABLE="$<TARGET_FILE:tallowfen>")
add_dependencies(tallowfen_e2e_support tallowfen-e2e-target tallowfen)

file(GLOB e2e_tests CONFIGURE_DEPENDS ${e2e_dir}/tst_*.cpp)
foreach(source IN LISTS e2e_tests)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE tallowfen_e2e_support)
  # Tests of the whole program start the built executable.
  target_compile_definitions(${name} PRIVATE TALLOWFEN_EXECUTABLE="$<TARGET_FILE:tallowfen>")
  add_dependencies(${name} tallowfen)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT 300)
endforeach()

# Typing at 2 to 5 ms a key races the target toolkits' clipboard fetches, and
# a fetch that comes late still gets the expansion; these run alone, so they
# check the typing order rather than the machine's load.
# A field's answer about a Return or Tab is waited for only briefly, as the
# key path must be; a loaded machine makes it come too late.
set_tests_properties(tst_typingorder_e2e tst_sentences_e2e tst_expansion_e2e tst_returntab_e2e
  tst_realapps_terminals_e2e tst_realapps_browsers_e2e PROPERTIES RUN_SERIAL TRUE)
# Twenty sentences at each of five speeds in two toolkits, and at three in a
# terminal, take three minutes, more on a busy machine.
set_tests_properties(tst_sentences_e2e PROPERTIES TIMEOUT 900)
# Desktop applications start slowly on a busy machine, and each sentence runs at three speeds in each.
set_tests_properties(tst_realapps_terminals_e2e PROPERTIES TIMEOUT 600)
# The keyboard walks about 300 steps over seventeen tabs and panes, each a key and a look over AT-SPI: under
# a minute on a quiet machine, several on a busy one.
set_tests_properties(tst_keyboardroad_e2e PROPERTIES TIMEOUT 600)
# Two browsers, an office suite and a GTK 4 editor start in about a minute; the rows take two or three more.
set_tests_properties(tst_realapps_browsers_e2e PROPERTIES TIMEOUT 480)

# QtTest stops a test function after five minutes, counting all rows of its
# data table together; a long table would be cut there whatever CTest allows.
# Each e2e program's functions get the time CTest gives the whole program, less
# a little, so QtTest's stack trace still comes before CTest's kill.
foreach(source IN LISTS e2e_tests)
  get_filename_component(name ${source} NAME_WE)
  get_test_property(${name} TIMEOUT seconds)
  math(EXPR function_ms "(${seconds} - 15) * 1000")
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${function_ms}")
endforeach()
