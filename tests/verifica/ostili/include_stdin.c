/* Include lo standard input: il compilatore leggerebbe il terminale di chi
   verifica. Il resto e' una soluzione giusta di times_table. */
#include "/dev/stdin"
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
    return 0;
}
