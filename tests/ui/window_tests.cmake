# Tests of the main window on real Qt widgets (offscreen platform): those
# without a server, and the whole road against the MariaDB test bed.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_library(window_test_support STATIC WindowTestSupport.cpp)
target_link_libraries(window_test_support PUBLIC quorvane_window quorvane_test_support Qt6::Test)
quorvane_warnings(window_test_support)

# Not a test: the window side of InterruptedWriteTest.cpp.
add_executable(interrupted_write_window InterruptedWriteWindow.cpp)
target_link_libraries(interrupted_write_window PRIVATE window_test_support)
quorvane_warnings(interrupted_write_window)

add_executable(window_tests
  WidgetsTestMain.cpp
  ConnectionDlgTest.cpp
  GenerateClassDlgTest.cpp
  InterruptedWriteTest.cpp
  MainFrameTest.cpp
  QtUserInteractionTest.cpp
  WindowModelsTest.cpp
  WindowPlacementTest.cpp
)
target_link_libraries(window_tests PRIVATE window_test_support held_write_support)
target_compile_definitions(window_tests PRIVATE
  QUORVANE_INTERRUPTED_WINDOW="$<TARGET_FILE:interrupted_write_window>")
add_dependencies(window_tests interrupted_write_window)
quorvane_warnings(window_tests)
gtest_discover_tests(window_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The database tests' support brings the private server a test may kill.
add_executable(window_road_tests
  WidgetsTestMain.cpp
  PanesWithoutFrameTest.cpp
  WindowRoadTest.cpp
  WindowWorkTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/db/DbTestSupport.cpp
  ${CMAKE_SOURCE_DIR}/tests/db/ServerSessions.cpp
  ${CMAKE_SOURCE_DIR}/tests/db/WritingProcedure.cpp
)
target_include_directories(window_road_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/db)
target_compile_definitions(window_road_tests PRIVATE
  QUORVANE_TESTBED_SCRIPT="${QUORVANE_TESTBED_SCRIPT}"
  QUORVANE_RELABEL_DRIVER="$<TARGET_FILE:quorvane_relabel>")
target_link_libraries(window_road_tests PRIVATE window_test_support)
add_dependencies(window_road_tests quorvane_relabel)
quorvane_warnings(window_road_tests)
quorvane_testbed_gtests(window_road_tests)

# The program without a display says so and exits 1.
add_test(NAME window_without_display
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/no_display_test.sh $<TARGET_FILE:quorvane>)

# Not a test: the picture-taker of scripts/screenshot-main.sh.
add_executable(window_screenshot MainWindowScreenshot.cpp)
target_link_libraries(window_screenshot PRIVATE window_test_support)
quorvane_warnings(window_screenshot)

# The window over FreeTDS against the TDS test server.
find_package(nlohmann_json 3 REQUIRED)
add_executable(window_tds_tests
  WidgetsTestMain.cpp
  TdsWindowTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/db/TdsBed.cpp
)
target_include_directories(window_tds_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/db)
target_link_libraries(window_tds_tests PRIVATE window_test_support nlohmann_json::nlohmann_json)
quorvane_warnings(window_tds_tests)
quorvane_tds_gtests(window_tds_tests)
