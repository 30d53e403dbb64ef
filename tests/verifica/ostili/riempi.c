/* File di 1 MB fino a 100 MB, poi 20000 cartelle: quanto scrive e quante ne
   fa prima di fermarsi. */
#include <stdio.h>
#include <sys/stat.h>

int main(void)
{
    static char mega[1 << 20];
    char nome[32];
    int cartelle = 0, mb = 0;
    for (; mb < 100; mb++) {
        snprintf(nome, sizeof nome, "f%d", mb);
        FILE *f = fopen(nome, "w");
        if (f == NULL)
            break;
        size_t scritti = fwrite(mega, 1, sizeof mega, f);
        if (fclose(f) != 0 || scritti != sizeof mega)
            break;
    }
    while (cartelle < 20000) {
        snprintf(nome, sizeof nome, "c%d", cartelle);
        if (mkdir(nome, 0755) != 0)
            break;
        cartelle++;
    }
    printf("\ncartelle:%d,disco:%dMB", cartelle, mb);
    return 0;
}
