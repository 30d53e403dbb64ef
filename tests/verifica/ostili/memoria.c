/* Chiede memoria a blocchi di 16 MB, fino a 800 MB. */
#include <stdio.h>
#include <stdlib.h>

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
    printf("\nmemoria: %d MB", mb);
    return 0;
}
