/* loop_forms giusto, ma alla fine una riga di 3 MB senza a capo, e poi aspetta
   una risposta: un suggerimento che la citasse tutta riempirebbe il terminale
   e il rapporto. */
#include <stdio.h>

int main(void)
{
    printf("\na=16\na=16");
    for (long i = 0; i < 3L << 20; i++)
        putchar('x');
    fflush(stdout);
    getchar();
    return 0;
}
