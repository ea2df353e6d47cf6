# The main window: application object, document, main frame, the two list
# panes with their models, the connection and Generate Class dialogs; and
# the program itself.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(quorvane_window STATIC
  CatalogWorker.cpp
  CConnectionDlg.cpp
  CGenerateClassDlg.cpp
  CTrialValuesDlg.cpp
  CMainFrame.cpp
  ConnectionLogin.cpp
  CVexoApp.cpp
  CVexoDoc.cpp
  CVexoListView.cpp
  DisplayCheck.cpp
  LinkedPanes.cpp
  CVexoResultSetView.cpp
  FolderBrowser.cpp
  LockIndicators.cpp
  MainFrameCommands.cpp
  MainFrameWork.cpp
  ProcedureColumnModel.cpp
  ProcedureListModel.cpp
  QtUserInteraction.cpp
  ToolbarIcons.cpp
  WindowPlacement.cpp
)
target_include_directories(quorvane_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorvane_window PUBLIC quorvane_widgets quorvane_generator quorvane_db
                      quorvane_settings Qt6::Widgets)
# The lock indicators ask the X server for the lock state.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB IMPORTED_TARGET xcb)
if(XCB_FOUND)
  target_link_libraries(quorvane_window PRIVATE PkgConfig::XCB)
  target_compile_definitions(quorvane_window PRIVATE QUORVANE_HAVE_XCB)
endif()
quorvane_warnings(quorvane_window)

add_executable(quorvane main.cpp)
target_link_libraries(quorvane PRIVATE quorvane_window)
quorvane_warnings(quorvane)
