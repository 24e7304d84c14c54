# Runs at install time: writes the desktop entry with the launcher's full path, which is known
# only then (`cmake --install --prefix` may choose another prefix than the one configured).
# Expects TAVLO_DESKTOP_IN, TAVLO_DESKTOP_OUT, TAVLO_BINDIR and TAVLO_DATADIR.
set(launcher "${CMAKE_INSTALL_PREFIX}/${TAVLO_BINDIR}/tavlo-launch")

# Quoted as an Exec argument: backslash, double quote, backquote and dollar get a backslash
# inside the quotes; then every backslash is doubled once more, for the entry's string value.
# A percent sign is doubled so that it is not read as a field code.
string(REPLACE "\\" "\\\\" launcher "${launcher}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" launcher "${launcher}")
endforeach()
string(REPLACE "\\" "\\\\" launcher "${launcher}")
string(REPLACE "%" "%%" launcher "${launcher}")
set(TAVLO_LAUNCH_EXEC "\"${launcher}\"")

configure_file("${TAVLO_DESKTOP_IN}" "${TAVLO_DESKTOP_OUT}" @ONLY)
file(INSTALL "${TAVLO_DESKTOP_OUT}"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${TAVLO_DATADIR}/applications")
