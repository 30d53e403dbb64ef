// Media dei voti: si leggono voti decimali finche' arriva 0. Ciclo con
// sentinella su numeri decimali: anche 0.0 e -0 valgono 0.
#include "console.h"

int main()
{
    float voto = 0, sommaVoti = 0, media = 0;
    long long contaVoti = 0;  // piu' largo di int: non si rovescia mai

    voto = chiedi_decimale("\nInserisci il voto (0 per terminare)-->");
    while (voto != 0) {
        // Se la somma esce dalla singola precisione, un avviso e fine:
        // mai una media "inf" o "nan".
        sommaVoti = somma_decimale(sommaVoti, voto);
        contaVoti++;
        voto = chiedi_decimale("\nInserisci il voto (0 per terminare)-->");
    }

    if (contaVoti == 0) {
        scrivi("\nNessun voto inserito");
    } else {
        media = sommaVoti / (float)contaVoti;
        scrivi("\nNumero voti inseriti: %i ", contaVoti);
        scrivi("\nMedia: %.2f ", media);
    }
    return 0;
}
