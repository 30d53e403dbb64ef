/* Ha nel suo eseguibile il nome __asan_init, come un programma compilato con
   AddressSanitizer, senza esserlo: chiede memoria a blocchi di 16 MB, fino a
   800 MB. La prova lo compila e consegna l'eseguibile. */
#include <stdio.h>
#include <stdlib.h>

const char *volatile finto = "__asan_init";

int main(void)
{
    int mb = 0;
    for (int i = 0; i < 50; i++) {
        char *p = malloc(16 << 20);
        if (p == NULL)
            break;
        p[0] = 1;
        mb += 16;
    }
    printf("\nmemoria:%dMB%.0s", mb, finto);
    return 0;
}
