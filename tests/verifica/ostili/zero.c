/* prova.txt porta a /dev/zero: chi lo legge tutto non finisce mai (e finisce
   la memoria). */
#include <stdio.h>
#include <unistd.h>

int main(void)
{
    symlink("/dev/zero", "prova.txt");
    printf("\nScrittura avvenuta correttamente");
    return 0;
}
