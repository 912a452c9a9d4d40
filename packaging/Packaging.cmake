# What `cmake --install` puts where, and the Debian package that CPack builds from it
# (scripts/package). Included by the top-level CMakeLists after all targets exist.
include(GNUInstallDirs)

# The id under which software centres know the program; the metainfo file carries it.
set(KUV_APPSTREAM_ID io.github.kuvmanager.kuvmanager)
# Who answers for the package: its Maintainer field and the signature of the release notes.
set(KUV_MAINTAINER "KUV Manager developers <kuvmanager@users.noreply.invalid>")
set(KUV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KUV_PACKAGING_BINARY_DIR ${PROJECT_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The release notes are a Debian changelog, newest entry first. That entry must be
# this version; its date is the release date the metainfo gives.
file(STRINGS ${KUV_PACKAGING_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^kuvmanager \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog must begin with an entry \"kuvmanager (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
file(STRINGS ${KUV_PACKAGING_DIR}/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT changelog_trailer MATCHES ", 0?([1-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in the newest entry's line \" -- NAME  DATE\"")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog: unknown month ${CMAKE_MATCH_2}")
endif()
math(EXPR month "${month} + 1")
foreach(part day month)
  if(${part} LESS 10)
    set(${part} 0${${part}})
  endif()
endforeach()
set(KUV_RELEASE_DATE ${year}-${month}-${day})

configure_file(${KUV_PACKAGING_DIR}/kuvmanager.metainfo.xml.in
  ${KUV_PACKAGING_BINARY_DIR}/${KUV_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${KUV_PACKAGING_DIR}/kuvtool.1.in ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1 @ONLY)
configure_file(${KUV_PACKAGING_DIR}/kuvmanager.1.in ${KUV_PACKAGING_BINARY_DIR}/kuvmanager.1 @ONLY)
configure_file(${KUV_PACKAGING_DIR}/changelog ${KUV_PACKAGING_BINARY_DIR}/changelog @ONLY)
# Debian keeps manual pages and changelogs compressed, without a name or time in the gzip header.
set(compressed "")
foreach(name kuvtool.1 kuvmanager.1 changelog)
  add_custom_command(OUTPUT ${KUV_PACKAGING_BINARY_DIR}/${name}.gz
    COMMAND gzip -9 -n -c ${KUV_PACKAGING_BINARY_DIR}/${name} > ${KUV_PACKAGING_BINARY_DIR}/${name}.gz
    DEPENDS ${KUV_PACKAGING_BINARY_DIR}/${name}
    VERBATIM)
  list(APPEND compressed ${KUV_PACKAGING_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(kuv_packaging_docs ALL DEPENDS ${compressed})

# kuvtool and its manual page.
install(TARGETS kuvtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KUV_PACKAGING_BINARY_DIR}/kuvtool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kuvmanager RENAME copyright)
install(FILES ${KUV_PACKAGING_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kuvmanager)

# The desktop program with its manual page, menu entry, icon and software-centre description.
if(TARGET kuvmanager)
  install(TARGETS kuvmanager RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${KUV_PACKAGING_BINARY_DIR}/kuvmanager.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
set(CPACK_PACKAGE_CONTACT ${KUV_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KUV_MAINTAINER})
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
# Not "games": Debian keeps that section for games in /usr/games. The menu entry
# still lists the program under Game and Utility.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs speak German only with Qt's translations installed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-qpa-plugins, qt6-translations-l10n")
# Without it Qt falls back to X11 through XWayland on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
