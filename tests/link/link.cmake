qmx_add_test(NAME tst_commlog SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_commlog.cpp LIBS qmxcore)
qmx_add_test(NAME tst_exchange SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_exchange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linkfixture.h LIBS qmxcore qmxsim)
qmx_add_test(NAME tst_comm SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_comm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linkfixture.h LIBS qmxgui qmxsim GUI)
target_include_directories(tst_exchange PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(tst_comm PRIVATE ${CMAKE_CURRENT_LIST_DIR})
qmx_add_test(NAME tst_staleinput SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_staleinput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/linkfixture.h ${CMAKE_CURRENT_LIST_DIR}/pausingchannel.h LIBS qmxcore qmxsim)
target_include_directories(tst_staleinput PRIVATE ${CMAKE_CURRENT_LIST_DIR})
