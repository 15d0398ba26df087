target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/session.h ${CMAKE_CURRENT_LIST_DIR}/connectionsettings.h)
