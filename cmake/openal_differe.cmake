# Makes an import library of OpenAL Soft's DLL whose functions load the DLL
# at their first call rather than with the program (a delay-import library):
#   cmake -DDLL=openal32.dll -DSORTIE=libopenal32-differe.a -DOBJDUMP=... -DDLLTOOL=... -P openal_differe.cmake
# The functions are those the DLL exports, as objdump lists them.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE ".*\\[Ordinal/Name Pointer\\] Table\n" "" table "${table}")
string(REGEX REPLACE "\n\n.*" "" table "${table}")
# Each line "\t[ ordinal] name"; the brackets go first, as CMake's lists
# treat them apart.
string(REGEX REPLACE "[ \t]*\\[[ 0-9]*\\] " "" table "${table}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" noms "${table}")
list(LENGTH noms n)
if(n EQUAL 0)
  message(FATAL_ERROR "${DLL} exports nothing that objdump lists")
endif()
get_filename_component(nom ${DLL} NAME)
list(JOIN noms "\n" exports)
file(WRITE ${SORTIE}.def "LIBRARY ${nom}\nEXPORTS\n${exports}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${SORTIE}.def --dllname ${nom} --output-delaylib ${SORTIE}
                COMMAND_ERROR_IS_FATAL ANY)
