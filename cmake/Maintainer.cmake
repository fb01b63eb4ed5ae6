# SPDX-License-Identifier: GPL-3.0-or-later
# qor_maintainer(OUT CONFIGURED): the maintainer of the Debian package, as
# "Full Name <address>": QOR_MAINTAINER from the environment (make package
# QOR_MAINTAINER=...), else CONFIGURED (the QOR_MAINTAINER build setting), else
# DEBFULLNAME and DEBEMAIL from the environment. Empty when none is set; a
# value not of that form stops the run with a message.
function(qor_maintainer out configured)
  set(maintainer "")
  if(NOT "$ENV{QOR_MAINTAINER}" STREQUAL "")
    set(maintainer "$ENV{QOR_MAINTAINER}")
  elseif(NOT "${configured}" STREQUAL "")
    set(maintainer "${configured}")
  elseif(NOT "$ENV{DEBEMAIL}" STREQUAL "")
    # DEBEMAIL may hold the whole "Full Name <address>" itself.
    if("$ENV{DEBEMAIL}" MATCHES "<")
      set(maintainer "$ENV{DEBEMAIL}")
    elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
      set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    endif()
  endif()
  if(NOT maintainer STREQUAL "" AND NOT maintainer MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
    message(FATAL_ERROR "The package's maintainer must be given as 'Full Name <address>', "
                        "not '${maintainer}'")
  endif()
  set(${out} "${maintainer}" PARENT_SCOPE)
endfunction()
