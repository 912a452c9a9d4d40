# What `cmake --install` puts where, and the Debian package that CPack builds from it
# (scripts/package). Included by the top-level CMakeLists after all targets exist.
include(GNUInstallDirs)

# The id under which software centres know the program; the metainfo file carries it.
set(KUV_APPSTREAM_ID io.github.kuvmanager.kuvmanager)
set(KUV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KUV_PACKAGING_BINARY_DIR ${PROJECT_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

configure_file(${KUV_PACKAGING_DIR}/kuvmanager.metainfo.xml.in
  ${KUV_PACKAGING_BINARY_DIR}/${KUV_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${KUV_PACKAGING_DIR}/kuvtool.1.in ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1 @ONLY)
# Debian keeps manual pages compressed.
add_custom_command(OUTPUT ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1.gz
  COMMAND gzip -9 -n -c ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1 > ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1.gz
  DEPENDS ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1 ${KUV_PACKAGING_DIR}/kuvtool.1.in
  VERBATIM)
add_custom_target(kuv_manpage ALL DEPENDS ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1.gz)

# kuvtool and its manual page.
install(TARGETS kuvtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kuvmanager RENAME copyright)

# The desktop program with its menu entry, icon and software-centre description.
if(TARGET kuvmanager)
  install(TARGETS kuvmanager RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(KUV_GUI)
  install(FILES ${KUV_PACKAGING_DIR}/kuvmanager.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KUV_PACKAGING_BINARY_DIR}/${KUV_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${KUV_ICON_DIR}/kuvmanager.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48 128 256)
    install(FILES ${KUV_ICON_DIR}/kuvmanager-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kuvmanager.png)
  endforeach()
endif()

# The Debian package. Its library dependencies come from dpkg-shlibdeps; the fonts the
# drawing needs and Qt's platform plugins (which Qt loads at run time) are no library
# link, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kuvmanager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The KUV Manager developers")
set(CPACK_PACKAGE_CONTACT "The KUV Manager developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map editor for the worlds Stygien and Eldrien")
# CPack writes the summary as the first line and indents the rest.
set(CPACK_PACKAGE_DESCRIPTION "KUV Manager keeps a player's own copy of the two world maps of a strategy game
played on hex maps: each world a grid of large hex fields (GF) of 48 small
fields (KF). It shows the worlds as zoomable hex maps in three drawing styles,
edits one GF at a time, and exports regions and GFs as PDF, SVG, PNG and an
exchange file.

The menu entry starts the program in ~/KUV, where it keeps Quolmira.map and
KuvManager.ini. kuvtool inspects, converts and exports map files without a
display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-qpa-plugins")
# Without it Qt falls back to X11 through XWayland on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
