# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules and the Debian package (make install, make package).
set(QOR_PACKAGE_NAME qor-file-area-manager)
set(CMAKE_INSTALL_DOCDIR "share/doc/${QOR_PACKAGE_NAME}" CACHE PATH "Documentation directory")
include(GNUInstallDirs)

install(TARGETS qormgr qormgrsu qorcmd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages go in compressed, as Debian wants them; -n keeps the archive
# free of the build's time stamp, so the package is reproducible.
set(QOR_MAN_PAGES qormgr qormgrsu qorcmd)
set(man_outputs)
foreach(page ${QOR_MAN_PAGES})
  set(source ${CMAKE_SOURCE_DIR}/man/${page}.1)
  set(output ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}(1)")
  list(APPEND man_outputs ${output})
endforeach()
add_custom_target(manpages ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/COPYRIGHT DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The nightly run as the system's own: a script that runs the three batch
# commands as the board's owner, a service and a timer for each board (a
# template, enabled by the sysop per board), and an example cron file. The
# script and the service name the installed programs, so they are made
# when the install knows its prefix (cmake/InstallNightly.cmake).
set(QOR_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING "Where the systemd units go, below the prefix")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/systemd/qormgr-nightly@.timer
  DESTINATION ${QOR_SYSTEMD_UNIT_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/qormgr.cron.example
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples RENAME qormgr.cron)
install(CODE "set(QOR_SOURCE_DIR [==[${CMAKE_SOURCE_DIR}]==])
  set(QOR_BINDIR [==[${CMAKE_INSTALL_BINDIR}]==])
  set(QOR_LIBEXECDIR [==[lib/${QOR_PACKAGE_NAME}]==])
  set(QOR_SYSTEMD_UNIT_DIR [==[${QOR_SYSTEMD_UNIT_DIR}]==])")
install(SCRIPT cmake/InstallNightly.cmake)

# The maintainer of the Debian package, "Full Name <address>"; when empty,
# QOR_MAINTAINER, DEBFULLNAME and DEBEMAIL are looked up when the package is
# made (cmake/Maintainer.cmake).
set(QOR_MAINTAINER "" CACHE STRING "Maintainer of the Debian package, as 'Full Name <address>'")
# Build directories made before kept a stand-in address that names no one.
if(QOR_MAINTAINER STREQUAL "QOR File Area Manager maintainers <root@localhost>")
  set_property(CACHE QOR_MAINTAINER PROPERTY VALUE "")
endif()
include(cmake/Maintainer.cmake)
qor_maintainer(configured_maintainer "${QOR_MAINTAINER}")  # a malformed one stops here
install(CODE "set(QOR_SOURCE_DIR [==[${CMAKE_SOURCE_DIR}]==])
  set(QOR_CONFIGURED_MAINTAINER [==[${QOR_MAINTAINER}]==])
  set(QOR_DOCDIR [==[${CMAKE_INSTALL_DOCDIR}]==])
  set(QOR_VERSION [==[${PROJECT_VERSION}]==])")
install(SCRIPT cmake/InstallChangelog.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QOR_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QOR File Area Manager developers")
set(CPACK_QOR_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_QOR_MAINTAINER ${QOR_MAINTAINER})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageConfig.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-screen manager of the download areas of a BBS")
set(CPACK_PACKAGE_DESCRIPTION "\
The QOR File Area Manager is an 80 x 25 text-screen tool with which the
sysop of a bulletin-board system keeps the board's download areas in
order: it edits the FILES.BBS descriptions files line by line, deletes
and moves files between areas, merges newly arrived files into the
descriptions, and writes the all-files list for callers.

The package holds the manager (qormgr), its setup program (qormgrsu)
and the DOS-style command interpreter the manager uses (qorcmd).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libarchive is loaded when an archive is first opened, so no program names it
# among its libraries: the package depends on the package that holds it.
execute_process(COMMAND dpkg-query -S ${QOR_LIBARCHIVE_LIBDIR}/${QOR_LIBARCHIVE_SONAME}
                OUTPUT_VARIABLE libarchive_owner ERROR_QUIET)
if(libarchive_owner MATCHES "^([^:]+)")
  set(libarchive_package ${CMAKE_MATCH_1})
  execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${libarchive_package}
                  OUTPUT_VARIABLE libarchive_version ERROR_QUIET)
  string(REGEX REPLACE "^([0-9]+:)?([0-9.]+).*" "\\2" libarchive_version "${libarchive_version}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${libarchive_package} (>= ${libarchive_version})")
endif()
# The terminal types of many emulators (PuTTY, Konsole, GNOME Terminal...)
# come in ncurses-term; the programs name it when TERM is one of them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ncurses-term)
set(CPACK_STRIP_FILES ON)
include(CPack)
