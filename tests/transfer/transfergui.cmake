qmx_add_test(NAME transferguitest GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_transfergui.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guiprobechannel.h LIBS qmxgui qmxtestsupport)
