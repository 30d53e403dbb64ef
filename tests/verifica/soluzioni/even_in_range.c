/* I numeri pari fra due estremi, come li scriverebbe uno studente. */
#include <stdio.h>

int main(void)
{
    int a, b, c, i, conta = 0;
    do {
        printf("\na--> ");
        scanf("%i", &a);
    } while (a < 0);
    do {
        printf("\nb--> ");
        scanf("%i", &b);
    } while (b < 0);
    if (b < a) {
        c = a;
        a = b;
        b = c;
    }
    for (i = a; i <= b; i++) {
        if (i % 2 == 0) {
            printf("\n%i", i);
            conta++;
        }
    }
    printf("\nI numeri pari compresi fra %i e %i sono complessivamente %i ", a, b, conta);
    return 0;
}
