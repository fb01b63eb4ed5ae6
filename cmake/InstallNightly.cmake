# SPDX-License-Identifier: GPL-3.0-or-later
# Part of the install (and of the package): the nightly script and the
# service that runs it, naming the programs where this install puts them.
set(QOR_QORMGR "${CMAKE_INSTALL_PREFIX}/${QOR_BINDIR}/qormgr")
set(QOR_NIGHTLY "${CMAKE_INSTALL_PREFIX}/${QOR_LIBEXECDIR}/qormgr-nightly")
foreach(made IN ITEMS "qormgr-nightly.in|${QOR_LIBEXECDIR}/qormgr-nightly|program"
                      "systemd/qormgr-nightly@.service.in|${QOR_SYSTEMD_UNIT_DIR}/qormgr-nightly@.service|file")
  string(REPLACE "|" ";" parts "${made}")
  list(GET parts 0 source)
  list(GET parts 1 target)
  list(GET parts 2 kind)
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${target}")
  file(READ "${QOR_SOURCE_DIR}/packaging/${source}" text)
  string(CONFIGURE "${text}" text @ONLY)
  message(STATUS "Installing: ${path}")
  get_filename_component(dir "${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${path}" "${text}")
  if(kind STREQUAL "program")
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${target}")
endforeach()
