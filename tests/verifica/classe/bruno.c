/* Tavola pitagorica n x n, come la scriverebbe uno studente. */
#include <stdio.h>

int main(void)
{
    int n;
    do {
        printf("\nInserisci n compreso fra 1 e 10 ");
        scanf("%d", &n);
    } while (n <= 0 || n > 10);
    for (int c = 1; c < n; c++) {
        for (int r = 1; r <= n; r++)
            printf("%d\t", r * c);
        printf("\n");
    }
    return 0;
}
