/* 5000 cartelle una dentro l'altra, l'ultima illeggibile: chi le cancella con
   una funzione ricorsiva supera il limite della ricorsione o dei percorsi. */
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

int main(void)
{
    for (int i = 0; i < 5000; i++)
        if (mkdir("c", 0755) != 0 || chdir("c") != 0)
            break;
    mkdir("chiusa", 0755);
    FILE *f = fopen("chiusa/dentro.txt", "w");
    if (f)
        fclose(f);
    chmod("chiusa", 0);
    chmod(".", 0);
    printf("\nInserisci n compreso fra 1 e 10 ");
    return 0;
}
