target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/setuprecord.h ${CMAKE_CURRENT_LIST_DIR}/setuprecord.cpp ${CMAKE_CURRENT_LIST_DIR}/devicetype.h)
