/* prova.txt e' una FIFO: chi la apre per leggerla aspetta per sempre uno che
   scriva. */
#include <stdio.h>
#include <sys/stat.h>

int main(void)
{
    mkfifo("prova.txt", 0666);
    printf("\nScrittura avvenuta correttamente");
    return 0;
}
