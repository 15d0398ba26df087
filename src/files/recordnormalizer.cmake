# The editor's record mapping without a window, for tools (and the window).
target_sources(qmxcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/recordnormalizer.h
    ${CMAKE_CURRENT_LIST_DIR}/recordnormalizer.cpp)
