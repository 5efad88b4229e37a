# Install rules: `cmake --install` lays the client out as a desktop application.
#
#   <prefix>/lib/orvenhal/orvenhal          the program, with its skins beside it, because it
#   <prefix>/lib/orvenhal/skin/...          finds them next to its own executable
#   <prefix>/bin/orvenhal                   -> ../lib/orvenhal/orvenhal, so it is on PATH
#   <prefix>/share/applications/            the desktop entry, named for the application id
#   <prefix>/share/metainfo/                the AppStream metadata, same id
#   <prefix>/share/icons/hicolor/           the icon, as a 256 px image and scalable
#
# The demo site is a development tool and is not installed. Included at the end of the root
# CMakeLists.txt, after the `orvenhal` target exists.

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/package_settings.cmake)

# The reverse-DNS id that names the desktop entry and the AppStream component; desktops match
# the two by it, so it has one home here.
set(ORVENHAL_APP_ID "org.orvenhal.Orvenhal")
# A folder of its own below lib/, like other programs that keep data files beside their
# executable. Deliberately not CMAKE_INSTALL_LIBDIR: that is multiarch on Debian, and the folder
# holds a program, not libraries.
set(ORVENHAL_INSTALL_PROGRAM_DIR "lib/orvenhal")

foreach(dir CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix (it is '${${dir}}'): the "
                        "bin/orvenhal link is relative so that the installed tree can move")
  endif()
endforeach()

install(TARGETS orvenhal RUNTIME DESTINATION ${ORVENHAL_INSTALL_PROGRAM_DIR})

# The same skin folder the build puts beside the built executable: skin/ without its README,
# which is for skin authors. Taken from the sources so that a skin file deleted there cannot
# linger in a package from an older copy in the build tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/skin/
        DESTINATION ${ORVENHAL_INSTALL_PROGRAM_DIR}/skin
        REGEX "^${PROJECT_SOURCE_DIR}/skin/README\\.md$" EXCLUDE)

# The link is made once in the build tree and installed as a link (file(INSTALL) copies links
# as links), so DESTDIR, CPack's staging and the install manifest all see it like any file.
file(RELATIVE_PATH ORVENHAL_BIN_LINK_TARGET "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${ORVENHAL_INSTALL_PROGRAM_DIR}/orvenhal")
set(ORVENHAL_BIN_LINK "${PROJECT_BINARY_DIR}/install-links/orvenhal")
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/install-links")
file(CREATE_LINK "${ORVENHAL_BIN_LINK_TARGET}" "${ORVENHAL_BIN_LINK}" SYMBOLIC)
install(FILES "${ORVENHAL_BIN_LINK}" DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/res/orvenhal.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${ORVENHAL_APP_ID}.desktop)

# The metadata names the publisher's site as the home page, which is a build setting.
configure_file(${PROJECT_SOURCE_DIR}/res/orvenhal.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/res/${ORVENHAL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/res/${ORVENHAL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${PROJECT_SOURCE_DIR}/res/orvenhal-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME orvenhal.png)
install(FILES ${PROJECT_SOURCE_DIR}/res/orvenhal.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
