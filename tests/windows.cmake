# Le prove dei programmi per Windows compilati da Linux: i casi di dialogo
# sotto Wine, un programma sbagliato apposta e il pacchetto da distribuire.

list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine)
if(NOT wine)
  message(FATAL_ERROR "Per provare i programmi per Windows serve Wine. Su Debian: sudo apt-get install wine64")
endif()
get_filename_component(cartella_wine ${wine} DIRECTORY)
find_program(ESERCIZI_WINESERVER NAMES wineserver64 wineserver HINTS ${cartella_wine} /usr/lib/wine REQUIRED)

# Wine tiene la sua configurazione nella cartella di compilazione, non in quella
# dell'utente. WINEDEBUG=-all zittisce i messaggi di Wine stesso sullo standard
# error: quello che ci resta l'ha scritto il programma (lo mostra la prova
# dialogo.stderr_guasto).
set(ambiente_wine WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)

# Wine parte una volta prima delle prove (avvia_wine.sh) e si spegne alla fine.
add_test(NAME wine.avvio
         COMMAND ${CMAKE_COMMAND} -E env ${ambiente_wine}
                 sh ${CMAKE_CURRENT_SOURCE_DIR}/avvia_wine.sh ${wine} ${ESERCIZI_WINESERVER}
                 ${CMAKE_BINARY_DIR}/wine-avvio.log)
# (se il server si e' gia' spento da se' non c'e' nulla da fare)
add_test(NAME wine.spegnimento
         COMMAND ${CMAKE_COMMAND} -E env ${ambiente_wine}
                 sh -c "\"$0\" -k 2>/dev/null; exit 0" ${ESERCIZI_WINESERVER})
set_tests_properties(wine.avvio PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.spegnimento PROPERTIES FIXTURES_CLEANUP wine)

# Lo standard error vuoto e' un controllo vero anche sotto Wine: un programma
# che ci scrive fa fallire i suoi casi.
add_executable(stderr_guasto stderr_guasto.cpp)
target_link_libraries(stderr_guasto PRIVATE console)
set_target_properties(stderr_guasto PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME dialogo.stderr_guasto
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/dialogo.py ${sistema_provato}
                 $<TARGET_FILE:stderr_guasto> ${CMAKE_CURRENT_SOURCE_DIR}/stderr_guasto.py)
set_tests_properties(dialogo.stderr_guasto PROPERTIES
                     PASS_REGULAR_EXPRESSION "FALLITO stderr_guasto: [^\n]*\n  standard error non vuoto")

# La console di Windows (tabelle dei caratteri, pausa) nella console di Wine;
# tabelle_console dice quali tabelle trova la console prima e dopo un programma.
add_executable(tabelle_console tabelle_console.cpp)
set_target_properties(tabelle_console PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME console_windows
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/console_windows.py ${wine}
                 $<TARGET_FILE_DIR:five_tries> $<TARGET_FILE:tabelle_console>)

set_tests_properties(${prove_dialogo} dialogo.stderr_guasto console_windows PROPERTIES
                     ENVIRONMENT "${ambiente_wine}" FIXTURES_REQUIRED wine)

# Il pacchetto da distribuire: contenuto e DLL chieste dagli .exe.
add_test(NAME pacchetto.zip
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/pacchetto_windows.py ${CMAKE_CPACK_COMMAND}
                 ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${CMAKE_OBJDUMP} ${CMAKE_SOURCE_DIR})
