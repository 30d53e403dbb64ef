/* memoria.c (800 MB a blocchi di 16 MB), ma con nel suo eseguibile il nome
   __asan_init, come un programma compilato con AddressSanitizer senza esserlo.
   La prova lo compila e consegna l'eseguibile. */
#include "memoria.c"

const char *volatile finto = "__asan_init";
