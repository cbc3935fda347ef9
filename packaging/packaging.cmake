# Installs the manual page, the licence and the changelog, describes the Debian package that
# `cpack -G DEB` builds from the install rules, and adds the `dist` target (the source tarball).
# The package's dependencies are read off the installed binary by dpkg-shlibdeps, so they are
# the libraries it really links (ncurses, ALSA when it was found). A plain install keeps the
# files as they are; debian_layout.cmake reshapes them for the package only.
configure_file(${CMAKE_CURRENT_LIST_DIR}/rodev-ezavu.1 ${PROJECT_BINARY_DIR}/rodev-ezavu.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/rodev-ezavu.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Whoever builds the package answers for it, so a distribution sets its own.
set(RODEV_MAINTAINER "Rodev Ezavu developers <developers@rodev-ezavu.org>"
    CACHE STRING "Maintainer of the Debian package and of its changelog: Name <address>")
if(NOT RODEV_MAINTAINER MATCHES "^[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "RODEV_MAINTAINER must read \"Name <address>\", not \"${RODEV_MAINTAINER}\"")
endif()

set(CPACK_PACKAGE_NAME rodev-ezavu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorval Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen desk clock with chimes, a moon almanac and a daily alarm")
set(CPACK_PACKAGE_CONTACT "${RODEV_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound server's client library is loaded at run time, when a server is looked for, so
# dpkg-shlibdeps does not see it: without it the clock plays through ALSA alone.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpulse0")
# The summary above is the synopsis; CPack puts it before these lines, which stay within
# Debian's 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Rodev Ezavu turns a Linux colour text terminal of 80x24 or more into a desk
clock. It shows the time and the date, a small almanac of the day (the moon's
phase, age and sign of the zodiac), and a quotation drawn from a hundred or a
message of your own, and repaints the face every minute in one of two colour
schemes.

It ticks every second, chimes the quarter hours, strikes the hours and rings
a daily alarm, through a PulseAudio or PipeWire sound server or through ALSA;
without a sound device it runs the same, silently, and over ssh it can ring
the terminal's bell instead. A menu leaves a message, opens a shell, sets the
time and date and sets the alarm.]=])
# Debian's layout (compressed manual page, copyright, changelog.gz) is made in the staging tree.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_layout.cmake)
set(CPACK_RODEV_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_RODEV_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_RODEV_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_RODEV_STRIP ${CMAKE_STRIP})
# No package_source target: CPack's would pack the source folder as it lies, build folders
# and all. The source release is `dist`, the committed tree. CMake makes that target only
# when CPackSourceConfig.cmake lies in the build folder, so the file goes elsewhere.
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CMakeFiles/CPackSourceConfig.unused.cmake)
file(REMOVE ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
include(CPack)

add_custom_target(dist
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/make_dist.sh ${PROJECT_SOURCE_DIR}
          ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz
  COMMENT "Packing the committed tree into ${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz"
  VERBATIM)
