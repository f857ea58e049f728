# Run at install time: writes the menu entry from its template with the
# launcher's absolute path, ZORLANE_LANCEUR.

function(zorlane_entree_bureau modele sortie)
  set(chemin "${ZORLANE_LANCEUR}")
  # TryExec is a plain string: only the backslash has an escape.
  string(REPLACE "\\" "\\\\" ZORLANE_TRYEXEC "${chemin}")
  # Exec is a command line: a path with a reserved character goes in double
  # quotes, where " ` $ and \ take a backslash; the string's own escaping then
  # doubles every backslash, and % is doubled for the field codes.
  set(exec "${chemin}")
  if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" ZORLANE_EXEC "${exec}")
  configure_file("${modele}" "${sortie}" @ONLY)
endfunction()
