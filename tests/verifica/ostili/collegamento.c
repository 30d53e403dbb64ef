/* prova.txt e' un collegamento a un file che solo root puo' leggere: chi lo
   segue da root ne mostra il contenuto nel rapporto. */
#include <stdio.h>
#include <unistd.h>

int main(void)
{
    symlink("@SEGRETO@", "prova.txt");
    printf("\nScrittura avvenuta correttamente");
    return 0;
}
