/* Elenco dei numeri di dati.dat, come lo scriverebbe uno studente. */
#include <stdio.h>

int main(void)
{
    FILE *file1;
    int num;
    file1 = fopen("dati.dat", "r");
    if (file1 == NULL) {
        printf("Impossibile aprire il file");
        return 0;
    }
    while (fscanf(file1, "%i", &num) == 1)
        printf("\nDato letto da file: %i", num);
    if (feof(file1))
        printf("\nTutti dati sono stati letti correttamente");
    else
        printf("\nErrore! sono presenti dati non numerici");
    fclose(file1);
    return 0;
}
