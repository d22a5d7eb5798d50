# SPDX-License-Identifier: GPL-3.0-or-later
# The install layout (FHS, under any prefix) and the Debian package CPack makes of it.
include(GNUInstallDirs)

install(TARGETS packetplan packetplan-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Whatever data/ holds is the sample data: the programs find it as ../share/packetplan.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/packetplan)

set(packetplan_man_pages packetplan.1 packetplan-headless.1 packetplan-mkmap.1)
# The tools install their programs themselves; their man pages go in here.
if(TARGET packetplan-check)
  list(APPEND packetplan_man_pages packetplan-check.1)
endif()
# Man pages go in compressed, as Debian has them.
foreach(page ${packetplan_man_pages})
  set(packed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/man/${page} > ${packed}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND packetplan_packed_pages ${packed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${packetplan_packed_pages})
install(FILES ${packetplan_packed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(packed_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${packed_changelog}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${packed_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${packed_changelog})

install(FILES ${PROJECT_SOURCE_DIR}/desktop/io.github.packetplan.packetplan.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/io.github.packetplan.packetplan.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/packetplan.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/packetplan.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NOTICE ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packed_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog.gz)
# The pictures README.md shows, beside it as its links expect.
file(GLOB readme_pictures ${PROJECT_SOURCE_DIR}/doc/*.png)
install(FILES ${readme_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)

set(PACKETPLAN_MAINTAINER "The packetplan developers <packetplan@users.noreply.github.com>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME packetplan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PACKETPLAN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map viewer and planner for a 2-metre packet radio network")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "packetplan is a keyboard-driven map viewer and planning tool for a regional\n"
  "amateur-radio packet network on the 2-metre band. It draws a vector map,\n"
  "plots the network's servers from a plain-text server list, reads out the\n"
  "cursor's latitude, longitude and grid square, and lets you zoom, pan,\n"
  "filter servers by channel and kind, see the channel plan, draw the links\n"
  "between servers, list the servers in a grid square and add new ones.\n"
  "packetplan-check, the planner, lints the server list, finds channel clashes\n"
  "and links out of reach, suggests a channel for a new server and exports the\n"
  "network for GIS tools. packetplan-mkmap makes maps of other regions from\n"
  "public geodata, and packetplan-headless runs the program on a key script for\n"
  "screenshots.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/packetplan/packetplan)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PC font is read at run time from console-data; packetplan-check loads GDAL when
# it first opens a DEM, unseen by the library dependencies, and reads Leaflet from
# libjs-leaflet into the web page of export --format html; coverage --kmz writes its
# archive through libzip (named as well as found by the library dependencies).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data, libjs-leaflet, libzip4")
if(DEFINED packetplan_gdal_package)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${packetplan_gdal_package}")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
