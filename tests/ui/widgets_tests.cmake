# Tests of the widgets the window assembles, on real Qt widgets.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)
add_executable(widgets_tests
  WidgetsTestMain.cpp
  AboutBoxTest.cpp
  ListViewExTest.cpp
  OptionsSheetTest.cpp
  ReadMeEditTest.cpp
)
target_link_libraries(widgets_tests PRIVATE quorvane_widgets quorvane_test_support Qt6::Test)
quorvane_warnings(widgets_tests)
gtest_discover_tests(widgets_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The About box on a live connection: needs the MariaDB test bed.
add_executable(widgets_db_tests WidgetsTestMain.cpp AboutBoxDbTest.cpp)
target_link_libraries(widgets_db_tests PRIVATE quorvane_widgets GTest::gtest)
quorvane_warnings(widgets_db_tests)
quorvane_testbed_gtests(widgets_db_tests)

# Not a test: saves pictures of the widgets (scripts/screenshot-widgets.sh).
add_executable(widget_screenshots WidgetScreenshots.cpp)
target_link_libraries(widget_screenshots PRIVATE quorvane_widgets Qt6::Test)
quorvane_warnings(widget_screenshots)

# Counts allocations while rows are painted (replaces operator new, so it
# runs in a program of its own).
add_executable(widgets_alloc_tests WidgetsTestMain.cpp RowPaintingAllocationTest.cpp)
target_link_libraries(widgets_alloc_tests PRIVATE quorvane_widgets GTest::gtest)
quorvane_warnings(widgets_alloc_tests)
gtest_discover_tests(widgets_alloc_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
