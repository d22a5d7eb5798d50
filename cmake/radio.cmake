# SPDX-License-Identifier: GPL-3.0-or-later
# The radio layer (src/radio) reads DEMs and writes GeoTIFFs through GDAL (Debian's
# libgdal-dev), and is the only layer that knows it: GDAL's headers are seen by its
# own files alone. GDAL is loaded when the layer first needs it, by its library's name
# (libgdal.so.32 on Debian 12), so that no program links it: the viewer starts without
# it, and the planner's answers without a DEM do not pay the start of its libraries.
find_package(GDAL REQUIRED)
find_package(Threads REQUIRED)
get_filename_component(gdal_file "${GDAL_LIBRARY}" REALPATH)
get_filename_component(gdal_file "${gdal_file}" NAME)
string(REGEX REPLACE "^(libgdal\\.so\\.[0-9]+).*$" "\\1" gdal_soname "${gdal_file}")
# Debian's package of that library, for the package's dependencies: libgdal.so.32 is
# in libgdal32.
string(REGEX REPLACE "^libgdal\\.so\\.([0-9]+)$" "libgdal\\1" packetplan_gdal_package "${gdal_soname}")
target_include_directories(packetplan_radio PRIVATE ${GDAL_INCLUDE_DIRS})
set_source_files_properties(src/radio/gdal_library.cpp PROPERTIES COMPILE_DEFINITIONS GDAL_SONAME="${gdal_soname}")
target_link_libraries(packetplan_radio PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
