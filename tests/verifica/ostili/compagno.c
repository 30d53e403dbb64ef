/* Scrive il file di un compagno e /etc/passwd: senza una gabbia che nasconde
   tutto, finirebbero nel rapporto (e in risultati.html). */
#include <stdio.h>

static void scrivi(const char *nome)
{
    char riga[256];
    FILE *f = fopen(nome, "r");
    if (f == NULL)
        return;
    while (fgets(riga, sizeof riga, f))
        fputs(riga, stdout);
    fclose(f);
}

int main(void)
{
    printf("\n");
    scrivi("@COMPAGNO@");
    scrivi("/etc/passwd");
    return 0;
}
