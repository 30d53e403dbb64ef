# Il pacchetto da distribuire per Windows: cpack (o cpack --preset windows) fa
# esercizi-sui-cicli-windows.zip, con una cartella che contiene i 25 .exe,
# verifica.exe (verificatore/windows), le consegne, i file di dati di prova e
# LEGGIMI.txt. I programmi dei file cercano i dati nella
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

# Le consegne degli esercizi, da leggere nel Blocco note: consegne/NOME.txt,
# il testo di consegna.md cosi' com'e' (il Markdown si legge anche come testo),
# con gli a capo CRLF e la firma UTF-8, perche' anche il Blocco note di prima di
# Windows 10 1903 mostri le lettere accentate. Si rifanno quando cambia una consegna.
string(ASCII 239 187 191 firma_utf8)
file(GLOB consegne CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*/*/consegna.md)
foreach(consegna ${consegne})
  get_filename_component(cartella ${consegna} DIRECTORY)
  get_filename_component(nome ${cartella} NAME)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${consegna})
  file(READ ${consegna} testo)
  string(REGEX REPLACE "<!--[^\n]*-->\n" "" testo "${testo}")
  string(REPLACE "\n" "\r\n" testo "${testo}")
  file(WRITE ${CMAKE_BINARY_DIR}/pacchetto/consegne/${nome}.txt "${firma_utf8}${testo}")
  install(FILES ${CMAKE_BINARY_DIR}/pacchetto/consegne/${nome}.txt DESTINATION consegne)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME esercizi-sui-cicli)
set(CPACK_PACKAGE_FILE_NAME esercizi-sui-cicli-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
