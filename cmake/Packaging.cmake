# Installs the manual pages, the bash completion, the copyright file and the changelog next to
# the programs, and describes the Debian package that scripts/package makes of them with CPack.
if(NOT UNIX OR APPLE)
  return()
endif()

set(plindo_packaging_dir ${PROJECT_BINARY_DIR}/packaging)
set(plindo_gzipped)

# Compresses FOLDER/NAME.in into FOLDER/NAME.gz at build time, as Debian wants manual pages and
# changelogs. gzip -n leaves out the name and the time, so that two builds give the same bytes.
find_program(PLINDO_GZIP gzip REQUIRED)
function(plindo_gzip folder name)
  add_custom_command(
    OUTPUT ${folder}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${folder}/${name}.in ${folder}/${name}
    COMMAND ${PLINDO_GZIP} -9 -n -f ${folder}/${name}
    DEPENDS ${folder}/${name}.in
    VERBATIM)
  set(plindo_gzipped ${plindo_gzipped} ${folder}/${name}.gz PARENT_SCOPE)
endfunction()

# The manual pages carry the project's version.
set(plindo_man_pages plindo-cli.1)
if(PLINDO_BUILD_UI)
  list(APPEND plindo_man_pages plindo.1)
endif()
if(TARGET plindo-lsp)
  list(APPEND plindo_man_pages plindo-lsp.1)
endif()
foreach(page IN LISTS plindo_man_pages)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page} ${plindo_packaging_dir}/man/${page}.in
                 @ONLY)
  plindo_gzip(${plindo_packaging_dir}/man ${page})
  install(FILES ${plindo_packaging_dir}/man/${page}.gz DESTINATION share/man/man1)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/plindo-cli.bash-completion
        DESTINATION share/bash-completion/completions RENAME plindo-cli)

# The copyright file in Debian's machine-readable format, its license text taken from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE plindo_license)
string(FIND "${plindo_license}" "Permission is hereby granted" plindo_grant)
string(SUBSTRING "${plindo_license}" ${plindo_grant} -1 plindo_license)
string(STRIP "${plindo_license}" plindo_license)
string(REPLACE "\n\n" "\n.\n" plindo_license "${plindo_license}")
string(REPLACE "\n" "\n " plindo_license "${plindo_license}")
file(CONFIGURE OUTPUT ${plindo_packaging_dir}/doc/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: plindo

Files: *
Copyright: 2026 The Plindo developers
License: Expat
 ${plindo_license}
" @ONLY)
install(FILES ${plindo_packaging_dir}/doc/copyright DESTINATION share/doc/plindo)

# Debian wants a changelog in every package; this one names the version. Its date is the time
# of the configure step, or SOURCE_DATE_EPOCH where that is set (scripts/package sets it).
string(TIMESTAMP plindo_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(CONFIGURE OUTPUT ${plindo_packaging_dir}/doc/changelog.in CONTENT
"plindo (${PROJECT_VERSION}) unstable; urgency=medium

  * Plindo ${PROJECT_VERSION}.

 -- The Plindo developers <plindo@tolvar.example>  ${plindo_date}
" @ONLY)
plindo_gzip(${plindo_packaging_dir}/doc changelog)
install(FILES ${plindo_packaging_dir}/doc/changelog.gz DESTINATION share/doc/plindo)

add_custom_target(plindo_packaging_files ALL DEPENDS ${plindo_gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plindo)
set(CPACK_PACKAGE_VENDOR "The Plindo developers")
set(CPACK_PACKAGE_CONTACT "The Plindo developers <plindo@tolvar.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "call hierarchy of PIC18 assembly programs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# gputils brings the processor headers that the standard include folder points at.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gputils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Plindo reads a PIC18 assembly source in Microchip format, with the files it
includes, and works out which routines call which: direct calls, calls made
through macros, and macros that invoke macros. It writes the result as an
indented call tree that starts at the mainline and interrupt entry labels,
into the source file after a marker line or onto the clipboard.

The package holds the desktop program (plindo, Qt 6), its command-line
twin (plindo-cli) and a language server for editors (plindo-lsp), with
manual pages and bash completion.")
include(CPack)
