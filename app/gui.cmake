# The desktop program, toolkit code only, on the core: the application, the
# main window composed of its parts (top bar, find bar, AutoPaste watcher,
# page view), and the settings dialog.
#
# The page view: "webkit", the toolkit's web view, or "html", the toolkit's
# own HTML window (for toolkits without a web view: the Windows program).
# With "html" nothing of the web view is compiled or linked.
if(WIN32)
  set(page_view_default html)
else()
  set(page_view_default webkit)
endif()
set(QUILLMERE_PAGE_VIEW ${page_view_default} CACHE STRING "The window's page view: webkit (wxWebView) or html (wxHtmlWindow)")
set_property(CACHE QUILLMERE_PAGE_VIEW PROPERTY STRINGS webkit html)
if(QUILLMERE_PAGE_VIEW STREQUAL "html")
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS html adv core base)
  set(page_view_sources HtmlPageView.cpp HtmlPageViewInput.cpp HtmlPageViewParts.cpp HtmlPageViewFind.cpp PageHtmlWindow.cpp PageHtmlWindowParts.cpp
      HtmlWordPopup.cpp)
elseif(QUILLMERE_PAGE_VIEW STREQUAL "webkit")
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview core base)
  set(page_view_sources WebPageView.cpp WebPageViewFind.cpp WebPageViewMessages.cpp WebPageViewReading.cpp
      PageScript.cpp ReadingScript.cpp WordPopup.cpp
      WebEngine.cpp)
else()
  message(FATAL_ERROR "QUILLMERE_PAGE_VIEW is \"${QUILLMERE_PAGE_VIEW}\"; it takes webkit or html")
endif()
include(${wxWidgets_USE_FILE})

# The window's images, compiled in.
file(GLOB gui_images CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/images/*.png)
set(embedded_source ${CMAKE_CURRENT_BINARY_DIR}/EmbeddedImages.cpp)
string(REPLACE ";" "|" gui_image_list "${gui_images}")
add_custom_command(OUTPUT ${embedded_source}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${embedded_source} "-DINPUTS=${gui_image_list}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/EmbedFiles.cmake
  DEPENDS ${gui_images} ${CMAKE_CURRENT_SOURCE_DIR}/EmbedFiles.cmake
  COMMENT "Embedding the window's images"
  VERBATIM)

# Everything but the entry point, so the GUI tests can drive the same window.
add_library(quillmere_gui STATIC
  ${embedded_source}
  AccessibleName.cpp
  Images.cpp
  MainWindow.cpp
  MainWindowHistory.cpp
  MainWindowKeys.cpp
  MainWindowLibrary.cpp
  LibraryTransfer.cpp
  ModuleChoices.cpp
  TopBar.cpp
  FindBar.cpp
  AutoPasteWatcher.cpp
  SettingsDialog.cpp
  NoteDialog.cpp
  JournalDialog.cpp
  StudyPart.cpp
  PersonalDataPart.cpp
  SyncPart.cpp
  PageViewChoice.cpp
  ${page_view_sources}
  ClipboardText.cpp
  CitationCopy.cpp
  CitationChoicesBox.cpp
  PageKeyboardMenu.cpp
  ReadAloudPart.cpp
  DesktopTheme.cpp
  QuillmereApp.cpp)
target_compile_options(quillmere_gui PRIVATE ${QUILLMERE_WARNINGS})
target_link_libraries(quillmere_gui PUBLIC quillmere_core ${wxWidgets_LIBRARIES} ${CMAKE_DL_LIBS})
target_include_directories(quillmere_gui PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(quillmere_gui SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(quillmere_gui PUBLIC ${wxWidgets_DEFINITIONS})
if(QUILLMERE_PAGE_VIEW STREQUAL "html")
  target_compile_definitions(quillmere_gui PUBLIC QUILLMERE_HTML_PAGE_VIEW)
endif()
target_compile_options(quillmere_gui PUBLIC ${wxWidgets_CXX_FLAGS})
if(QUILLMERE_SANITIZE)
  # The web engine's script library (built without RTTI) runs the standard
  # library's shared_ptr code that a program of ours exports, compiled with
  # the vptr check, which then finds the engine's objects without a valid
  # vptr. The window's code, its tests and its program (whose copy of that
  # code is the engine's then) go without that one check; the core keeps it.
  target_compile_options(quillmere_gui PUBLIC -fno-sanitize=vptr)
endif()

add_executable(quillmere Main.cpp)
target_compile_options(quillmere PRIVATE ${QUILLMERE_WARNINGS})
target_link_libraries(quillmere PRIVATE quillmere_gui)

# The window's timing program (not a Google Benchmark: it drives the window);
# built beside the benchmarks, build/bench/gui_timing; in the Windows build
# (which has no benchmarks) with the tests, for the timings under Wine.
if(QUILLMERE_BUILD_BENCH OR (WIN32 AND QUILLMERE_BUILD_TESTS))
  add_executable(gui_timing timing/gui_timing.cpp)
  target_compile_options(gui_timing PRIVATE ${QUILLMERE_WARNINGS})
  target_link_libraries(gui_timing PRIVATE quillmere_gui)
  set_target_properties(gui_timing PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
