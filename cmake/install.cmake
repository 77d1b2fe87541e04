# Installation and the Debian package. The programs read their word lists from the folder of their
# executable, so all go to a private folder, and bin/ gets a link to each executable.

include(GNUInstallDirs)

set(ROWSMITH_MAINTAINER "Rowsmith developers <rowsmith@example.org>")

set(ROWSMITH_PRIVATE_DIR "${CMAKE_INSTALL_LIBDIR}/rowsmith")

# Each program is installed stripped, as Debian's dh_strip does it. Its debug symbols stay in the
# build folder, in PROGRAM.debug, which the build writes and the stripped program names; the
# program in the build folder, where the tests run, keeps its symbols. Both programs lie beside the
# word lists they read, and bin/ gets a link to each.
if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy (binutils) is needed to split off the debug symbols")
endif()
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/launcher")
function(rowsmith_install_program program)
    install(TARGETS ${program} RUNTIME DESTINATION "${ROWSMITH_PRIVATE_DIR}")
    set(debug_file "${CMAKE_CURRENT_BINARY_DIR}/${program}.debug")
    add_custom_command(TARGET ${program} POST_BUILD
        COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:${program}>" "${debug_file}"
        VERBATIM)
    install(CODE "execute_process(
        COMMAND \"${CMAKE_OBJCOPY}\" --strip-all --remove-section=.comment --remove-section=.note
                \"--add-gnu-debuglink=${debug_file}\"
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ROWSMITH_PRIVATE_DIR}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)")
    set(link "${CMAKE_CURRENT_BINARY_DIR}/launcher/${program}")
    file(CREATE_LINK "../${ROWSMITH_PRIVATE_DIR}/${program}" "${link}" SYMBOLIC)
    install(FILES "${link}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
endfunction()
rowsmith_install_program(rowsmith)
rowsmith_install_program(rowsmith-generate)
install(FILES ${ROWSMITH_WORDLIST_FILES} DESTINATION "${ROWSMITH_PRIVATE_DIR}")

set(ROWSMITH_APP_ID "org.example.Rowsmith")
install(FILES resources/desktop/${ROWSMITH_APP_ID}.desktop
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# The metainfo carries the program's version.
configure_file(resources/desktop/${ROWSMITH_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${ROWSMITH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ROWSMITH_APP_ID}.metainfo.xml
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 32 64 128)
    install(FILES resources/icons/rowsmith-${size}.png
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME ${ROWSMITH_APP_ID}.png)
endforeach()

# The documents a Debian package carries: the copyright file, the changelog made from
# CHANGELOG.md and the manual page, the last two compressed as Debian wants them (gzip -9n).
find_program(ROWSMITH_GZIP gzip REQUIRED)
set(ROWSMITH_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/rowsmith")
set(changelog "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
    COMMAND resources/debian/make-changelog.sh CHANGELOG.md rowsmith "${PROJECT_VERSION}"
            "${ROWSMITH_RELEASE_DATE}" "${ROWSMITH_MAINTAINER}" "${changelog}"
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    DEPENDS CHANGELOG.md resources/debian/make-changelog.sh
    VERBATIM)
# The manual pages carry the version and the release date.
set(manpages)
foreach(program rowsmith rowsmith-generate)
    set(manpage "${CMAKE_CURRENT_BINARY_DIR}/${program}.1")
    configure_file(docs/${program}.1.in "${manpage}" @ONLY)
    add_custom_command(OUTPUT "${manpage}.gz"
        COMMAND "${ROWSMITH_GZIP}" -9nkf "${manpage}"
        DEPENDS "${manpage}"
        VERBATIM)
    list(APPEND manpages "${manpage}.gz")
endforeach()
add_custom_target(rowsmith_debian_docs ALL DEPENDS "${changelog}" ${manpages})
install(FILES resources/debian/copyright "${changelog}" DESTINATION "${ROWSMITH_DOC_DIR}")
install(FILES ${manpages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# The JSON Schema of table descriptions, for editors that check a file as it is written, and an
# example description.
install(FILES resources/table-description.schema.json DESTINATION "${CMAKE_INSTALL_DATADIR}/rowsmith")
install(FILES resources/examples/people.json DESTINATION "${ROWSMITH_DOC_DIR}/examples")
install(FILES resources/debian/lintian-overrides
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME rowsmith)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rowsmith)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${ROWSMITH_MAINTAINER}")
# The summary and, wrapped at 80 columns with the space that starts each line, the long text.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test data generator for database tables")
set(CPACK_PACKAGE_DESCRIPTION [[
Rowsmith fills a database table with test data. Describe one table in its
window: its name, the number of rows and up to 255 columns, each with a data
type such as number ranges, prices, counters, names, cities, countries, e-mail
addresses and unique usernames. Export the rows as an SQL script of INSERT
statements or as a one-line XML document, to a file or to the clipboard.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.org/rowsmith")
include(CPack)
