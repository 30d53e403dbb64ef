# Il pacchetto da distribuire per Windows: cpack (o cpack --preset windows) fa
# esercizi-sui-cicli-windows.zip, con una cartella che contiene i 25 .exe, i file
# di dati di prova e LEGGIMI.txt. I programmi dei file cercano i dati nella
# cartella da cui sono avviati: con un doppio clic e' la loro, dove sono i file.

get_property(programmi DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(programma ${programmi})
  get_target_property(tipo ${programma} TYPE)
  if(tipo STREQUAL "EXECUTABLE")
    install(TARGETS ${programma} RUNTIME DESTINATION .)
  endif()
endforeach()

# I file di testo con gli a capo CRLF: il Blocco note dei Windows prima di
# Windows 10 1809 mostrerebbe un file con i soli "\n" tutto su una riga.
foreach(testo ${CMAKE_SOURCE_DIR}/examples/dati.dat ${CMAKE_SOURCE_DIR}/examples/numeri.dat
              ${CMAKE_SOURCE_DIR}/examples/voti.dat ${CMAKE_SOURCE_DIR}/examples/Clienti.txt
              ${CMAKE_CURRENT_LIST_DIR}/LEGGIMI.txt)
  get_filename_component(nome ${testo} NAME)
  configure_file(${testo} ${CMAKE_BINARY_DIR}/pacchetto/${nome} @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/pacchetto/${nome} DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME esercizi-sui-cicli)
set(CPACK_PACKAGE_FILE_NAME esercizi-sui-cicli-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
