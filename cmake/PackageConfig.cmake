# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it builds the package: the maintainer is looked up now,
# so that make package QOR_MAINTAINER=... needs no new configure run.
include(${CPACK_QOR_SOURCE_DIR}/cmake/Maintainer.cmake)
qor_maintainer(maintainer "${CPACK_QOR_MAINTAINER}")
if(maintainer STREQUAL "")
  message(FATAL_ERROR "The package needs a maintainer: set QOR_MAINTAINER='Full Name <address>' "
                      "(make package QOR_MAINTAINER=..., or cmake -DQOR_MAINTAINER=...), "
                      "or DEBFULLNAME and DEBEMAIL")
endif()
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
