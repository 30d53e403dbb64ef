/* times_table giusto, ma alla fine una riga di 3 MB senza a capo, e poi
   aspetta ancora: un suggerimento che la citasse tutta riempirebbe il terminale
   e il rapporto. */
#include <stdio.h>

int main(void)
{
    int n;
    do {
        printf("\nInserisci n compreso fra 1 e 10 ");
        scanf("%d", &n);
    } while (n <= 0 || n > 10);
    for (int c = 1; c <= n; c++) {
        for (int r = 1; r <= n; r++)
            printf("%d\t", r * c);
        printf("\n");
    }
    for (long i = 0; i < 3L << 20; i++)
        putchar('x');
    fflush(stdout);
    getchar();
    getchar();
    return 0;
}
