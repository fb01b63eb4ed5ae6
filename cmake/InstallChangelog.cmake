# SPDX-License-Identifier: GPL-3.0-or-later
# Part of the install (and of the package, which cpack installs first): the
# changelog in Debian's form, signed by the package's maintainer and
# compressed as Debian wants it. The package's version has no Debian
# revision, so Debian names the file changelog.gz (changelog.Debian.gz is
# for packages of another's upstream version). Without a maintainer there is none to sign
# it, and a plain install goes without it.
include(${QOR_SOURCE_DIR}/cmake/Maintainer.cmake)
qor_maintainer(QOR_MAINTAINER "${QOR_CONFIGURED_MAINTAINER}")
if(QOR_MAINTAINER STREQUAL "")
  return()
endif()
set(doc_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${QOR_DOCDIR}")
file(READ "${QOR_SOURCE_DIR}/packaging/changelog.in" text)
string(CONFIGURE "${text}" text @ONLY)
message(STATUS "Installing: ${doc_dir}/changelog.gz")
file(MAKE_DIRECTORY "${doc_dir}")
file(WRITE "${doc_dir}/changelog" "${text}")
file(REMOVE "${doc_dir}/changelog.gz")
# -n leaves the time stamp and name out, so that the package is reproducible.
execute_process(COMMAND gzip -9n "${doc_dir}/changelog" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${doc_dir}/changelog")
endif()
file(CHMOD "${doc_dir}/changelog.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${QOR_DOCDIR}/changelog.gz")
