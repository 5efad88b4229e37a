# The package's own build settings, and a check of every setting that ends up in the package's
# metadata: a wrong value stops the configuration with a message that names it, rather than
# making a package that dpkg, apt or a software centre rejects (or shows wrongly) later.
#   ORVENHAL_OPERATOR_URL        the game operator the client opens (the login page is this
#                                followed by /micro): scheme and host, perhaps a port
#   ORVENHAL_PUBLISHER_URL       the package's Homepage and the AppStream home page (written
#                                into XML): scheme and host, perhaps a port, as the README says
#   ORVENHAL_PACKAGE_MAINTAINER  "Name <address>", Debian's form of the Maintainer field
#   ORVENHAL_PACKAGE_RELEASE     a Debian revision
#
# Included by cmake/install.cmake before anything uses them. Runs on its own too, which is how
# the package test checks it:
#   cmake -DORVENHAL_OPERATOR_URL=... -DORVENHAL_PUBLISHER_URL=... \
#         -DORVENHAL_PACKAGE_MAINTAINER=... \
#         -DORVENHAL_PACKAGE_RELEASE=... -P cmake/package_settings.cmake

function(orvenhal_check_package_settings)
  set(host "[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?")
  set(ORVENHAL_OPERATOR_URL_EXAMPLE https://game.example.com)
  set(ORVENHAL_PUBLISHER_URL_EXAMPLE https://www.example.com)
  foreach(setting IN ITEMS ORVENHAL_OPERATOR_URL ORVENHAL_PUBLISHER_URL)
    set(example ${${setting}_EXAMPLE})
    if(NOT ${setting} MATCHES "^https?://${host}(:[0-9]+)?$")
      message(FATAL_ERROR "${setting} must be a scheme and host like ${example} (a port may "
                          "follow, no path, no trailing slash); it is '${${setting}}'")
    endif()
  endforeach()
  if(NOT ORVENHAL_PACKAGE_MAINTAINER MATCHES "^[^<>,]*[^<>, ] <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "ORVENHAL_PACKAGE_MAINTAINER must read \"Name <address>\"; "
                        "it is '${ORVENHAL_PACKAGE_MAINTAINER}'")
  endif()
  # Debian policy 5.6.12: alphanumerics and + . ~, starting with a digit.
  if(NOT ORVENHAL_PACKAGE_RELEASE MATCHES "^[0-9][0-9A-Za-z.+~]*$")
    message(FATAL_ERROR "ORVENHAL_PACKAGE_RELEASE must be a Debian revision (a digit, then "
                        "letters, digits, '+', '.' or '~'); it is '${ORVENHAL_PACKAGE_RELEASE}'")
  endif()
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(ORVENHAL_PACKAGE_MAINTAINER "Orvenhal packagers <packages@orvenhal.invalid>" CACHE STRING
      "Maintainer field of the Debian package: \"Name <address>\" of whoever ships it")
  set(ORVENHAL_PACKAGE_RELEASE 1 CACHE STRING
      "Debian revision of the package; raise it to ship a rebuild of the same version")
endif()
orvenhal_check_package_settings()
