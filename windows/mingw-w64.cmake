# Compilazione per Windows da Linux con MinGW-w64 (Debian: g++-mingw-w64-x86-64).
# Le prove girano sotto Wine (Debian: wine64), che CTest mette davanti a ogni
# programma. Su Windows, con MinGW, questo file non serve: si usa il preset
# mingw, con gli stessi CMakeLists.txt.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(prefisso x86_64-w64-mingw32)
# La variante -posix ha i thread della libreria standard; -static li lega dentro.
find_program(CMAKE_CXX_COMPILER NAMES ${prefisso}-g++-posix ${prefisso}-g++ REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${prefisso})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Il caricatore di Wine a 64 bit non e' nel PATH su Debian.
find_program(ESERCIZI_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CACHE)
if(ESERCIZI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ESERCIZI_WINE})
endif()
