# Widgets of our own that the window assembles: full-row lists, the read-me
# view, the options sheet and the About box.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
add_library(quorvane_widgets STATIC
  CAboutBox.cpp
  CLinkLabel.cpp
  CListViewEx.cpp
  COptionsSheet.cpp
  CReadMeEdit.cpp
  FittedLabel.cpp
  GlobeFrames.cpp
  Printing.cpp
  TextFitting.cpp
)
target_include_directories(quorvane_widgets PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorvane_widgets PUBLIC quorvane_model quorvane_db quorvane_settings quorvane_globe
                      Qt6::Widgets Qt6::PrintSupport)
quorvane_warnings(quorvane_widgets)
