# Installation where a Linux desktop finds the program: the two programs and the launcher in bin/,
# a desktop entry in share/applications/, the icon in the hicolor theme and the shipped chord
# library and instrument presets in share/tavlo/, from which the launcher seeds each user's
# data folder.
include(GNUInstallDirs)

set(TAVLO_INSTALL_TARGETS tavlo)
if(TARGET tavlo-chart)
  list(APPEND TAVLO_INSTALL_TARGETS tavlo-chart)
endif()
install(TARGETS ${TAVLO_INSTALL_TARGETS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/dist/tavlo-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound module that tavlo loads at its first play (see src/audio), the SVG writer that a
# sheet loads at its first SVG file (see src/sheet) and the printing module that tavlo loads at its
# first print command (see src/framework).
install(TARGETS tavlo_player tavlo_sheet_svg tavlo_print
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tavlo)
install(FILES ${PROJECT_SOURCE_DIR}/data/TAVLO.INI ${PROJECT_SOURCE_DIR}/data/MATERIAL.INI
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tavlo)

# The program's icon (the main window's), at every size tools/icons draws it and scalable.
set(TAVLO_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size ${TAVLO_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/desktop/tavlo_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tavlo.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/desktop/tavlo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# What software centres show of the program.
install(FILES ${PROJECT_SOURCE_DIR}/dist/org.example.tavlo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop entry starts the launcher by its full path, written at install time.
install(CODE "
  set(TAVLO_DESKTOP_IN \"${PROJECT_SOURCE_DIR}/dist/tavlo.desktop.in\")
  set(TAVLO_DESKTOP_OUT \"${PROJECT_BINARY_DIR}/dist/tavlo.desktop\")
  set(TAVLO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(TAVLO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/dist/desktop-entry.cmake)
