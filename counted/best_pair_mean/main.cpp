// Media massima di N coppie di numeri: la prima coppia si legge prima del
// ciclo e la sua media fa da massimo di partenza; il ciclo legge le altre.
#include "console.h"

int main()
{
    int N, x1, x2;
    float media, maxMedia;

    N = chiedi_intero("Inserisci il numero di coppie di dati --> ");

    x1 = chiedi_intero("x1 --> ");
    x2 = chiedi_intero("x2 --> ");
    // La somma in long long: due int grandi darebbero una somma fuori dagli int.
    maxMedia = (float)((long long)x1 + x2) / 2.0f;

    for (int i = 1; i < N; i++) {
        x1 = chiedi_intero("x1 --> ");
        x2 = chiedi_intero("x2 --> ");
        media = (float)((long long)x1 + x2) / 2.0f;
        if (media > maxMedia)
            maxMedia = media;
    }

    scrivi("Media massima = %f", maxMedia);
    return 0;
}
