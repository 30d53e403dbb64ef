/* I numeri di dati.dat sono in ordine crescente? Come lo scriverebbe uno studente. */
#include <stdio.h>

int main(void)
{
    FILE *f;
    int prima, dopo, ordinata = 1;
    f = fopen("dati.dat", "r");
    if (f == NULL) {
        printf("\nImpossibile aprire il file");
        return 0;
    }
    if (fscanf(f, "%i", &prima) != 1) {
        printf("Non ci sono valori presenti nel  file");
        fclose(f);
        return 0;
    }
    while (fscanf(f, "%i", &dopo) == 1) {
        if (dopo < prima) {
            ordinata = 0;
            break;
        }
        prima = dopo;
    }
    if (ordinata)
        printf("Sequenza ordinata crescente");
    else
        printf("Sequenza non ordinata crescente");
    fclose(f);
    return 0;
}
