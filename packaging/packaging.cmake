# Installs the manual page and describes the Debian package that `cpack -G DEB` builds from
# the install rules. The package's dependencies are read off the installed binary by
# dpkg-shlibdeps, so they are the libraries it really links (ncurses, ALSA when it was found).
configure_file(${CMAKE_CURRENT_LIST_DIR}/rodev-ezavu.1 ${PROJECT_BINARY_DIR}/rodev-ezavu.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/rodev-ezavu.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME rodev-ezavu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorval Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen desk clock with chimes, a moon almanac and a daily alarm")
set(CPACK_PACKAGE_CONTACT "Rodev Ezavu developers <rodev-ezavu@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ALSA's default device reaches PulseAudio and PipeWire only through their plugins.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins | pipewire-alsa")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Turns an 80x25 colour text terminal into a desk clock: the time and date, \
the moon's phase, age and sign, a quotation or a message of your own, quarter chimes \
and hour strokes through ALSA, and a daily alarm.")
include(CPack)
