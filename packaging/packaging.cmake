# Desktop integration and the Debian package.
#
# `cmake --install` puts the program's menu entry, AppStream metainfo and icons beside the
# executable under relative GNUInstallDirs destinations; CPack turns the same install tree into
# kmitavka_<version>_<arch>.deb.

# One reverse-DNS id names the desktop file, the icon and the metainfo component; the running
# program announces it with QGuiApplication::setDesktopFileName.
set(KMITAVKA_APP_ID cz.kmitavka.Kmitavka)
set(KMITAVKA_PACKAGE_NAME kmitavka)

# Addresses shown by software centres and in the package. An address that is not set is left out.
# Build folders configured before cached placeholder addresses (kmitavka.example) as defaults;
# those are dropped, so that none is ever shipped.
foreach(_variable KMITAVKA_HOMEPAGE_URL KMITAVKA_SCREENSHOT_URL KMITAVKA_MAINTAINER)
  if("${${_variable}}" MATCHES "kmitavka\\.example")
    unset(${_variable} CACHE)
  endif()
endforeach()
set(KMITAVKA_HOMEPAGE_URL "" CACHE STRING
    "The program's home page, shown by software centres and in the package")
set(KMITAVKA_BUGTRACKER_URL "" CACHE STRING "Where users report problems (AppStream bugtracker)")
set(KMITAVKA_SOURCE_URL "" CACHE STRING "Where the source code is browsed (AppStream vcs-browser)")
set(KMITAVKA_SCREENSHOT_URL "" CACHE STRING
    "Where software centres fetch the main window's screenshot (docs/screenshot-main.png)")
# Debian's tools take the maintainer from DEBFULLNAME and DEBEMAIL.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(_maintainer "Kmitavka developers <maintainers@kmitavka.invalid>")
endif()
set(KMITAVKA_MAINTAINER "${_maintainer}" CACHE STRING "Maintainer of the Debian package")
option(KMITAVKA_BUILD_PACKAGING_TESTS
       "Test the installed files and the Debian package (needs the packaging tools)" ON)

set(_pkg_src ${CMAKE_CURRENT_LIST_DIR})
set(_pkg_bin ${CMAKE_BINARY_DIR}/packaging)

set(KMITAVKA_DESKTOP_FILE ${_pkg_src}/${KMITAVKA_APP_ID}.desktop)
set(KMITAVKA_METAINFO_FILE ${_pkg_bin}/${KMITAVKA_APP_ID}.metainfo.xml)
set(KMITAVKA_ICON_SVG ${_pkg_src}/${KMITAVKA_APP_ID}.svg)
set(KMITAVKA_ICON_PNG ${_pkg_bin}/48x48/${KMITAVKA_APP_ID}.png)

# The metainfo names only the addresses that are set.
set(KMITAVKA_METAINFO_URLS "")
foreach(_url homepage:KMITAVKA_HOMEPAGE_URL bugtracker:KMITAVKA_BUGTRACKER_URL
             vcs-browser:KMITAVKA_SOURCE_URL)
  string(REPLACE ":" ";" _url "${_url}")
  list(GET _url 0 _type)
  list(GET _url 1 _variable)
  if(NOT "${${_variable}}" STREQUAL "")
    string(APPEND KMITAVKA_METAINFO_URLS "\n  <url type=\"${_type}\">${${_variable}}</url>")
  endif()
endforeach()
set(KMITAVKA_METAINFO_SCREENSHOTS "")
if(NOT KMITAVKA_SCREENSHOT_URL STREQUAL "")
  string(CONCAT KMITAVKA_METAINFO_SCREENSHOTS
    "\n  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>The main window with two graphs</caption>\n"
    "      <caption xml:lang=\"cs\">Hlavní okno se dvěma grafy</caption>\n"
    "      <image>${KMITAVKA_SCREENSHOT_URL}</image>\n"
    "    </screenshot>\n"
    "  </screenshots>")
endif()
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

# Installed into the system's folders, the program and its modules need no run-time library path of
# their own.
set_target_properties(Kmitavka kmitavka_print kmitavka_sound PROPERTIES INSTALL_RPATH "")

install(FILES ${KMITAVKA_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KMITAVKA_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KMITAVKA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KMITAVKA_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE RENAME copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${KMITAVKA_PACKAGE_NAME})

# `kmitavka`, in lower case as commands are typed, starts the same program. The link resolves to
# the executable, whose own name gives the application its title, so the title stays "Kmitavka".
# The manual page is kmitavka(1); Kmitavka(1) leads to it too.
set(_links ${_pkg_bin}/links)
file(MAKE_DIRECTORY ${_links}/bin ${_links}/man1)
file(CREATE_LINK Kmitavka ${_links}/bin/${KMITAVKA_PACKAGE_NAME} SYMBOLIC)
file(CREATE_LINK ${KMITAVKA_PACKAGE_NAME}.1.gz ${_links}/man1/Kmitavka.1.gz SYMBOLIC)
install(FILES ${_links}/bin/${KMITAVKA_PACKAGE_NAME} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_links}/man1/Kmitavka.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The manual page and the package's changelog, compressed as Debian ships them (gzip -9n: no name
# or time stamp inside, so the same sources give the same files).
find_program(KMITAVKA_GZIP gzip REQUIRED)
configure_file(${_pkg_src}/kmitavka.1 ${_pkg_bin}/kmitavka.1 @ONLY)
configure_file(${_pkg_src}/changelog.in ${_pkg_bin}/changelog @ONLY)
set(KMITAVKA_MANPAGE ${_pkg_bin}/${KMITAVKA_PACKAGE_NAME}.1.gz)
set(KMITAVKA_CHANGELOG ${_pkg_bin}/changelog.gz)
add_custom_command(
  OUTPUT ${KMITAVKA_MANPAGE} ${KMITAVKA_CHANGELOG}
  COMMAND ${KMITAVKA_GZIP} -9n -c ${_pkg_bin}/kmitavka.1 > ${KMITAVKA_MANPAGE}
  COMMAND ${KMITAVKA_GZIP} -9n -c ${_pkg_bin}/changelog > ${KMITAVKA_CHANGELOG}
  DEPENDS ${_pkg_bin}/kmitavka.1 ${_pkg_bin}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(kmitavka_docs ALL DEPENDS ${KMITAVKA_MANPAGE} ${KMITAVKA_CHANGELOG})
install(FILES ${KMITAVKA_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KMITAVKA_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${KMITAVKA_PACKAGE_NAME})

# The Debian package. Library dependencies come from dpkg-shlibdeps, for the program and its
# modules (so Qt Print Support and Qt Multimedia with its sound server client, libqt6multimedia6,
# are dependencies though the program loads them only when it first prints or plays a sound); what
# the program loads at run time without linking it is named explicitly: the fonts it draws its texts with, Qt's platform
# plugins (X11) and Qt's own texts in Czech, which its platform dialogs show. Wayland sessions get
# the native plugin when it is installed.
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
if(NOT KMITAVKA_HOMEPAGE_URL STREQUAL "")
  set(CPACK_PACKAGE_HOMEPAGE_URL "${KMITAVKA_HOMEPAGE_URL}")
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KMITAVKA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
