# Le prove dei programmi per Windows compilati da Linux: i casi di dialogo, le
# prove della libreria e il corpus dei lettori di numeri sotto Wine (con la
# libreria C++ di MinGW, non quella di Linux), un programma sbagliato apposta,
# la console di Windows e il pacchetto da distribuire.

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
# Ogni attesa di un testo (ATTESA per ogni scambio, DURATA_MASSIMA per ogni
# caso, in dialogo.py) e' un limite largo: finisce appena il testo arriva e non
# costa nulla quando tutto va bene, ma su una macchina carica Wine puo' metterci
# secondi ad avviare un programma.
set(ambiente_wine WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
                  ATTESA=60 DURATA_MASSIMA=300)

# GoogleTest compilata qui con MinGW, dai sorgenti che Debian installa con
# libgtest-dev (la libreria installata e' per Linux).
find_path(ESERCIZI_GOOGLETEST CMakeLists.txt PATHS /usr/src/googletest/googletest /usr/src/gtest
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ESERCIZI_GOOGLETEST)
  message(FATAL_ERROR "Per le prove della libreria sotto Wine servono i sorgenti di GoogleTest. "
                      "Su Debian: sudo apt-get install libgtest-dev")
endif()
add_library(gtest_windows STATIC ${ESERCIZI_GOOGLETEST}/src/gtest-all.cc ${ESERCIZI_GOOGLETEST}/src/gtest_main.cc)
target_include_directories(gtest_windows SYSTEM PUBLIC ${ESERCIZI_GOOGLETEST}/include
                           PRIVATE ${ESERCIZI_GOOGLETEST})
target_compile_options(gtest_windows PRIVATE -w)  # gli avvisi sarebbero di GoogleTest, non nostri
add_library(GTest::gtest_main ALIAS gtest_windows)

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
                 $<TARGET_FILE:stderr_guasto> ${CMAKE_CURRENT_SOURCE_DIR}/stderr_guasto.casi.txt)
set_tests_properties(dialogo.stderr_guasto PROPERTIES
                     PASS_REGULAR_EXPRESSION "FALLITO stderr_guasto: [^\n]*\n  standard error non vuoto")

# La console di Windows (tabelle dei caratteri, pausa) nella console di Wine;
# tabelle_console dice quali tabelle trova la console prima e dopo un programma.
# due_sulla_console mette due programmi nostri sulla stessa console.
add_executable(tabelle_console tabelle_console.cpp)
add_executable(due_sulla_console due_sulla_console.cpp)
target_link_libraries(due_sulla_console PRIVATE console)
set_target_properties(tabelle_console due_sulla_console PROPERTIES
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME console_windows
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/console_windows.py ${wine}
                 $<TARGET_FILE_DIR:five_tries> ${CMAKE_CURRENT_BINARY_DIR})

# Tutto quello che gira sotto Wine (prove_sotto_wine: anche le prove della
# libreria, in tests/CMakeLists.txt).
set(prove_sotto_wine ${prove_dialogo} dialogo.stderr_guasto console_windows)

# Il pacchetto da distribuire: contenuto e DLL chieste dagli .exe.
add_test(NAME pacchetto.zip
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/pacchetto_windows.py ${CMAKE_CPACK_COMMAND}
                 ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${CMAKE_OBJDUMP} ${CMAKE_SOURCE_DIR})

# verifica.exe sotto Wine: le soluzioni da studente di ./verifica compilate con
# MinGW hanno gli stessi verdetti e suggerimenti che su Linux (parita: il
# giudizio di Linux lo fa verifica.py con il giudice di build/, che ./verifica
# compila se manca); i comandi; il compilatore cercato; la finestra che aspetta
# Invio; i programmi ostili fermati. Un gcc.exe finto rende i risultati di
# MinGW, e console_nuova avvia un programma con una console sua.
add_executable(falso_gcc falso_gcc.cpp)
add_executable(console_nuova console_nuova.cpp)
target_link_options(console_nuova PRIVATE -municode)
set_target_properties(falso_gcc console_nuova PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
foreach(prova parita comandi compilatore finestra ostili)
  add_test(NAME verifica_windows.${prova}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/verifica/verifica_windows.py ${prova} ${wine}
                   $<TARGET_FILE:verifica> $<TARGET_FILE:falso_gcc> $<TARGET_FILE:console_nuova>)
  list(APPEND prove_sotto_wine verifica_windows.${prova})
endforeach()
set_tests_properties(verifica_windows.parita PROPERTIES COST 1000)
