/* Scrive un file di 100 MB. */
#include <stdio.h>

int main(void)
{
    static char blocco[1 << 20];
    FILE *f = fopen("grande.dat", "w");
    for (int i = 0; f && i < 100; i++)
        fwrite(blocco, 1, sizeof blocco, f);
    printf("\nscritto");
    return 0;
}
