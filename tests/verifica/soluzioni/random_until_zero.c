/* Numeri casuali da 0 a 50 fino allo zero, come li scriverebbe uno studente. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(void)
{
    int min = 0, max = 50, x, count = 0;
    srand(time(NULL));
    x = rand() % (max - min + 1) + min;
    while (x != 0) {
        count++;
        printf("\n%d-->%d", count, x);
        x = rand() % (max - min + 1) + min;
    }
    return 0;
}
