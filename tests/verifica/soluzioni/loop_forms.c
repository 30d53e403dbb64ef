/* Le due forme del ciclo, come le scriverebbe uno studente. */
#include <stdio.h>

void precondizionale(void)
{
    int x = 0, a = 2, n = 3;
    while (x < n) {
        a = a * 2;
        x++;
    }
    printf("\na=%i", a);
}

void postcondizionale(void)
{
    int x = 0, a = 2, n = 3;
    do {
        a = a * 2;
        x++;
    } while (x < n);
    printf("\na=%i", a);
}

int main(void)
{
    precondizionale();
    postcondizionale();
    return 0;
}
