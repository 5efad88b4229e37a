# Install rules: `cmake --install` lays the client out as a desktop game, as Debian's policy
# places games (section "games"):
#
#   <prefix>/libexec/orvenhal/orvenhal      the program, which finds its skins beside its own
#   <prefix>/libexec/orvenhal/skin          executable: a link to the skins' own place, since
#   <prefix>/share/games/orvenhal/skin/...  they are data, the same on every architecture
#   <prefix>/games/orvenhal                 -> ../libexec/orvenhal/orvenhal, so it is on PATH
#   <prefix>/share/man/man6/orvenhal.6.gz   its manual page, in the games section
#   <prefix>/share/applications/            the desktop entry, named for the application id
#   <prefix>/share/metainfo/                the AppStream metadata, same id
#   <prefix>/share/icons/hicolor/           the icon, as a 256 px image and scalable
#   <prefix>/share/doc/orvenhal/            the copyright file and the package's changelog
#   <prefix>/share/lintian/overrides/       the package's notes to Debian's checks
#
# The demo site is a development tool and is not installed. Included at the end of the root
# CMakeLists.txt, after the `orvenhal` target exists.

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/package_settings.cmake)

# The reverse-DNS id that names the desktop entry and the AppStream component; desktops match
# the two by it, so it has one home here.
set(ORVENHAL_APP_ID "org.orvenhal.Orvenhal")
# A folder of its own below libexec/, the place for programs that users start through
# something else (here the link in games/). Not below lib/: that is for libraries, and Debian's
# checks count an executable there as misplaced.
set(ORVENHAL_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/orvenhal")
set(ORVENHAL_INSTALL_SKIN_DIR "${CMAKE_INSTALL_DATADIR}/games/orvenhal/skin")
# Games go to games/ and their manual pages to section 6, beside each other on PATH and MANPATH
# (Debian's default PATH holds /usr/games and /usr/local/games).
set(ORVENHAL_INSTALL_GAMES_DIR "games")
set(ORVENHAL_INSTALL_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/orvenhal")

foreach(dir CMAKE_INSTALL_LIBEXECDIR CMAKE_INSTALL_DATADIR CMAKE_INSTALL_MANDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix (it is '${${dir}}'): the "
                        "installed links are relative so that the installed tree can move")
  endif()
endforeach()

install(TARGETS orvenhal RUNTIME DESTINATION ${ORVENHAL_INSTALL_PROGRAM_DIR})
# Stripped as Debian strips what it ships (dh_strip): no symbols, and neither the compiler's
# .comment nor the .note section, which nothing reads at run time. The build ID stays, so that
# the debug information kept in the build tree still matches. `cmake --install --strip` and
# CPack (CPACK_STRIP_FILES) ask for it; CMake's own strip would leave the two sections.
string(CONFIGURE [[
  if(CMAKE_INSTALL_DO_STRIP)
    set(program "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@ORVENHAL_INSTALL_PROGRAM_DIR@/orvenhal")
    execute_process(COMMAND "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note
                            --strip-unneeded "${program}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not strip ${program}")
    endif()
  endif()
]] ORVENHAL_STRIP_CODE @ONLY)
install(CODE "${ORVENHAL_STRIP_CODE}")

# skin/ without its README, which is for skin authors. Taken from the sources so that a skin
# file deleted there cannot linger in a package from an older copy in the build tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/skin/
        DESTINATION ${ORVENHAL_INSTALL_SKIN_DIR}
        PATTERN README.md EXCLUDE)

# The links are made once in the build tree and installed as links (file(INSTALL) copies links
# as links), so DESTDIR, CPack's staging and the install manifest all see them like any file.
function(orvenhal_install_link name destination target)
  file(RELATIVE_PATH relative "/prefix/${destination}" "/prefix/${target}")
  set(link "${PROJECT_BINARY_DIR}/install-links/${destination}/${name}")
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/install-links/${destination}")
  file(CREATE_LINK "${relative}" "${link}" SYMBOLIC)
  install(FILES "${link}" DESTINATION ${destination})
endfunction()
orvenhal_install_link(orvenhal ${ORVENHAL_INSTALL_GAMES_DIR}
                      "${ORVENHAL_INSTALL_PROGRAM_DIR}/orvenhal")
orvenhal_install_link(skin ${ORVENHAL_INSTALL_PROGRAM_DIR} "${ORVENHAL_INSTALL_SKIN_DIR}")

# Texts installed compressed, as Debian wants manual pages and changelogs: gzip -9 without a
# name or time stamp in the header, so that the same text gives the same package.
function(orvenhal_gzip input output)
  execute_process(COMMAND gzip -9 -n -c "${input}" OUTPUT_FILE "${output}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${input}")
  endif()
endfunction()

# The manual page names the operator the build is for.
configure_file(${PROJECT_SOURCE_DIR}/res/orvenhal.6.in ${PROJECT_BINARY_DIR}/res/orvenhal.6 @ONLY)
orvenhal_gzip(${PROJECT_BINARY_DIR}/res/orvenhal.6 ${PROJECT_BINARY_DIR}/res/orvenhal.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/res/orvenhal.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The licence statement of what the package ships, and the package's own history: who built it
# for whom, at which revision (ORVENHAL_PACKAGE_MAINTAINER, ORVENHAL_PACKAGE_RELEASE).
install(FILES ${PROJECT_SOURCE_DIR}/res/debian/copyright DESTINATION ${ORVENHAL_INSTALL_DOC_DIR})
configure_file(${PROJECT_SOURCE_DIR}/res/debian/changelog.in
               ${PROJECT_BINARY_DIR}/res/changelog.Debian @ONLY)
orvenhal_gzip(${PROJECT_BINARY_DIR}/res/changelog.Debian
              ${PROJECT_BINARY_DIR}/res/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/res/changelog.Debian.gz DESTINATION ${ORVENHAL_INSTALL_DOC_DIR})
# Where Debian's checks read the package's own notes on what they report (each with its reason).
install(FILES ${PROJECT_SOURCE_DIR}/res/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME orvenhal)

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
