# `make package`: a Debian package of the program as a desktop installs it. The programs go to
# /usr/bin, the shipped language files and Cabrillo templates to /usr/share/scriblog (where an
# executable in .../bin finds them as ../share/scriblog), the menu entry and the icons to the
# desktop's folders.
include(GNUInstallDirs)

install(TARGETS scriblog scriblog-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SCRIBLOG_LANGUAGE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/scriblog)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Cabrillo DESTINATION ${CMAKE_INSTALL_DATADIR}/scriblog)

set(SCRIBLOG_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${SCRIBLOG_PACKAGING}/scriblog.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SCRIBLOG_PACKAGING}/scriblog.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128)
    install(FILES ${SCRIBLOG_PACKAGING}/scriblog-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME scriblog.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scriblog)
# The version the programs show (the About item, scriblog-convert --version and --help).
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Scriblog developers <scriblog@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "typing a paper contest log and handing it in as ADIF, Cabrillo or EDI")
# The long description; cpack indents its lines as the control file wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Scriblog is a logbook for the radio amateur who worked a contest on paper.
The paper log is typed into a grid without touching the mouse: each QSO is
pre-filled from the one before and dates and times are checked as they are
typed. The log is written as ADIF, Cabrillo (through per-contest templates)
or EDI/REG1TEST with distance scoring. scriblog-convert does the same exports
and a pre-submission check from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries (dpkg-shlibdeps); the program also needs what it loads
# or reads at run time: Qt's platform plugins, and Leaflet for the map page.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libjs-leaflet")
# The map page and the exported files are opened in the desktop's applications.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
