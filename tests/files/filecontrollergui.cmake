# "&Save as..." and "&Open..." through the main window, and the file dialogs.
qmx_add_test(NAME tst_filecontrollergui GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filecontrollergui.cpp
            ${CMAKE_CURRENT_LIST_DIR}/setupfixtures.h ${CMAKE_CURRENT_LIST_DIR}/setupfixtures.cpp
    LIBS qmxgui)
target_include_directories(tst_filecontrollergui PRIVATE ${PROJECT_SOURCE_DIR}/tests)
qmx_add_test(NAME tst_filedialogsgui GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filedialogsgui.cpp LIBS qmxgui)
