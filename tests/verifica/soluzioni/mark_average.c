/* Media dei voti con sentinella, come la scriverebbe uno studente. */
#include <stdio.h>

int main(void)
{
    float voto, sommaVoti = 0, media;
    int contaVoti = 0;
    printf("\nInserisci il voto (0 per terminare)-->");
    scanf("%f", &voto);
    while (voto != 0) {
        sommaVoti += voto;
        contaVoti++;
        printf("\nInserisci il voto (0 per terminare)-->");
        scanf("%f", &voto);
    }
    if (contaVoti == 0) {
        printf("\nNessun voto inserito");
    } else {
        media = sommaVoti / (float)contaVoti;
        printf("\nNumero voti inseriti: %i ", contaVoti);
        printf("\nMedia: %.2f ", media);
    }
    return 0;
}
