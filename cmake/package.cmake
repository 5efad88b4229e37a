# The Debian package, made by CPack from the install rules (cmake/install.cmake):
#   cd build && cpack -G DEB        (or `make package` at the top)
#
# Its Depends are computed by dpkg-shlibdeps from the libraries the executable really links,
# plus what no ELF header shows: the engine's helper process (libqt6webenginecore6-bin, which
# Qt WebEngine starts by path), a font for the client's and the pages' Chinese texts, and the
# desktop's URL opener that pop-ups go to. cpack runs dpkg-shlibdeps itself
# (cmake/package_depends.cmake.in) so that a package both lists is named once.
#
# The package is built for the operator and publisher compiled in (ORVENHAL_OPERATOR_URL,
# ORVENHAL_PUBLISHER_URL); the publisher's site is the package's home page.

# The settings it reads (ORVENHAL_PACKAGE_MAINTAINER, ORVENHAL_PACKAGE_RELEASE) are defined and
# checked in cmake/package_settings.cmake.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvenhal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvenhal developers")
set(CPACK_PACKAGE_CONTACT "${ORVENHAL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the browser game Orvenhal")
# The long description below the summary line, wrapped for the package managers that show it
# as it is.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orvenhal shows the game operator's login page in a skinned window of its
own and opens the game in a separate window once the player has logged in,
with a toolbar for the publisher's site, a full-screen mode and a boss key
that hides the game behind a tray icon.

The pages run in Qt WebEngine (Chromium). Pop-ups go to the user's own web
browser.")
# The prefix is the DEB generator's default, /usr; set here, it would become the folder of the
# source package's files too.
# Debian strips what it ships (cmake/install.cmake); the debug information stays in the build
# tree.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME orvenhal)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORVENHAL_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVENHAL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORVENHAL_PUBLISHER_URL}")
set(ORVENHAL_PACKAGE_EXTRA_DEPENDS libqt6webenginecore6-bin fonts-wqy-microhei xdg-utils)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_depends.cmake.in
               ${PROJECT_BINARY_DIR}/package_depends.cmake.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake
     INPUT ${PROJECT_BINARY_DIR}/package_depends.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# `package_source` (which include(CPack) adds) packs the sources as git has them: not build
# trees, git's own files, Python's caches or the bench's unfinished results. The patterns are
# regular expressions that CPack reads back from a file of CMake code, where a backslash would
# start an escape sequence: hence [.] for a dot.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "orvenhal-${PROJECT_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES "/[.]git$" "/[.]git/" "/build[^/]*/" "/__pycache__/"
                              "/bench/results/[^/]*[.]tmp$")

include(CPack)
