# The main window with its pages, change marking and unit conversion.
set(_setup_gui
    child changemarker childmenus childstartup dualanalogpage generalpage limitindicator
    limitspage linearpage multipage pageswitcher quadpage rpmpage setuppage ssipage
    typinglimit unitconverter fontfitter progressbaradapter menushortcutguard)
foreach(_name IN LISTS _setup_gui)
  target_sources(qmxgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/${_name}.h ${CMAKE_CURRENT_LIST_DIR}/${_name}.cpp)
endforeach()
