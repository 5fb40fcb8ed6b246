# Desktop integration and the Debian package.
#
# `cmake --install` puts the program's menu entry, AppStream metainfo and icons beside the
# executable under relative GNUInstallDirs destinations; CPack turns the same install tree into
# kmitavka_<version>_<arch>.deb.

# One reverse-DNS id names the desktop file, the icon and the metainfo component; the running
# program announces it with QGuiApplication::setDesktopFileName.
set(KMITAVKA_APP_ID cz.kmitavka.Kmitavka)
set(KMITAVKA_PACKAGE_NAME kmitavka)

set(KMITAVKA_HOMEPAGE_URL "https://kmitavka.example/" CACHE STRING
    "The program's home page, shown by software centres and in the package")
set(KMITAVKA_SCREENSHOT_URL "${KMITAVKA_HOMEPAGE_URL}docs/screenshot-main.png" CACHE STRING
    "Where software centres fetch the main window's screenshot (docs/screenshot-main.png)")
set(KMITAVKA_MAINTAINER "Kmitavka developers <maintainers@kmitavka.example>" CACHE STRING
    "Maintainer of the Debian package")
option(KMITAVKA_BUILD_PACKAGING_TESTS
       "Test the installed files and the Debian package (needs the packaging tools)" ON)

set(_pkg_src ${CMAKE_CURRENT_LIST_DIR})
set(_pkg_bin ${CMAKE_BINARY_DIR}/packaging)

set(KMITAVKA_DESKTOP_FILE ${_pkg_src}/${KMITAVKA_APP_ID}.desktop)
set(KMITAVKA_METAINFO_FILE ${_pkg_bin}/${KMITAVKA_APP_ID}.metainfo.xml)
set(KMITAVKA_ICON_SVG ${_pkg_src}/${KMITAVKA_APP_ID}.svg)
set(KMITAVKA_ICON_PNG ${_pkg_bin}/48x48/${KMITAVKA_APP_ID}.png)

configure_file(${_pkg_src}/${KMITAVKA_APP_ID}.metainfo.xml.in ${KMITAVKA_METAINFO_FILE} @ONLY)

# The 48 x 48 icon is rendered from the scalable one, so the two never disagree.
find_program(KMITAVKA_RSVG_CONVERT rsvg-convert REQUIRED)
add_custom_command(
  OUTPUT ${KMITAVKA_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_pkg_bin}/48x48
  COMMAND ${KMITAVKA_RSVG_CONVERT} --width=48 --height=48 --format=png
          --output=${KMITAVKA_ICON_PNG} ${KMITAVKA_ICON_SVG}
  DEPENDS ${KMITAVKA_ICON_SVG}
  COMMENT "Rendering the 48x48 application icon"
  VERBATIM)
add_custom_target(kmitavka_icons ALL DEPENDS ${KMITAVKA_ICON_PNG})

# Installed into the system's folders, the program needs no run-time library path of its own.
set_target_properties(Kmitavka PROPERTIES INSTALL_RPATH "")

install(FILES ${KMITAVKA_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KMITAVKA_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KMITAVKA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KMITAVKA_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE RENAME copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${KMITAVKA_PACKAGE_NAME})

# The Debian package. Library dependencies come from dpkg-shlibdeps; what the program loads at run
# time without linking it is named explicitly: the fonts it draws its texts with and Qt's platform
# plugins (X11). Wayland sessions get the native plugin when it is installed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KMITAVKA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kmitavka developers")
set(CPACK_PACKAGE_CONTACT "${KMITAVKA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphs of harmonic oscillations for physics lessons")
set(CPACK_PACKAGE_DESCRIPTION [[
Kmitavka draws graphs of y = a*sin(2*pi/T*t + fi*pi) for an amplitude a,
a period T, an initial phase fi and a time span tmax typed into its main
window. Several graphs share one picture, each in a colour of its own,
over a dotted grid of one second by one unit, so that waves of different
periods or phases can be compared. The user interface is in Czech.]])
set(CPACK_PACKAGE_HOMEPAGE_URL "${KMITAVKA_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KMITAVKA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
