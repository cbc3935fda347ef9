# Run by CPack after the install rules have filled the staging tree and before the package is
# made (CPACK_PRE_BUILD_SCRIPTS). For the Debian package only, it turns the plain install into
# Debian's layout:
#   share/man/man1/rodev-ezavu.1        -> rodev-ezavu.1.gz (gzip -9n: no name, no time stamp)
#   share/doc/rodev-ezavu/LICENSE       -> copyright, in the machine-readable format
#   share/doc/rodev-ezavu/CHANGELOG.md  -> changelog.gz, in Debian's changelog format
#   bin/rodev-ezavu                      -> stripped of the .comment and .note sections too
# so the same source always gives the same bytes.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(docs "${root}/${CPACK_RODEV_DOCDIR}")
set(maintainer "${CPACK_PACKAGE_CONTACT}")

# Compresses a file in place to FILE.gz.
function(rodev_gzip file)
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${file}.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# CPack's strip keeps the compiler's notes; Debian's packages carry none.
file(GLOB programs "${root}/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_RODEV_STRIP}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB manuals "${root}/${CPACK_RODEV_MANDIR}/man*/*.[1-9]")
if(NOT manuals)
  message(FATAL_ERROR "no manual page under ${root}/${CPACK_RODEV_MANDIR}")
endif()
foreach(manual IN LISTS manuals)
  rodev_gzip("${manual}")
endforeach()

# copyright: the licence's own text under Debian's name for it, Expat; its blank lines become
# " ." and every line is indented by one blank.
file(READ "${docs}/LICENSE" licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE does not read \"MIT License\", a \"Copyright (c) YEAR HOLDERS\" "
                      "line and the licence text, each after a blank line")
endif()
set(holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" body)
string(REGEX REPLACE "\n\n+" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " body " ${body}")
file(WRITE "${docs}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${CPACK_PACKAGE_NAME}\n"
  "Upstream-Contact: ${maintainer}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holders}\n"
  "License: Expat\n"
  "${body}\n")
file(CHMOD "${docs}/copyright" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE "${docs}/LICENSE")

execute_process(
  COMMAND bash "${CPACK_RODEV_SOURCE_DIR}/packaging/debian_changelog.sh" "${docs}/CHANGELOG.md"
          "${CPACK_PACKAGE_NAME}" "${CPACK_PACKAGE_VERSION}" "${maintainer}"
  OUTPUT_FILE "${docs}/changelog"
  COMMAND_ERROR_IS_FATAL ANY)
rodev_gzip("${docs}/changelog")
file(REMOVE "${docs}/CHANGELOG.md")
