/* Rettangolo di asterischi, come lo scriverebbe uno studente. */
#include <stdio.h>

int main(void)
{
    int n, m, i, j;
    printf("N--> ");
    scanf("%i", &n);
    printf("M--> ");
    scanf("%i", &m);
    for (i = 0; i < n; i++) {
        for (j = 0; j < m; j++)
            putchar('*');
        putchar('\n');
    }
    return 0;
}
