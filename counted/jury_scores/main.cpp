// Giuria: per ogni candidato dieci voti, con minimo, massimo e media; alla fine
// il candidato con la media migliore. Due cicli contati, uno dentro l'altro.
#include <string>

#include "console.h"

int main()
{
    const int numeroVoti = 10;
    int n, voto, votoMax, votoMin;
    long long sommaVoti;  // piu' largo di int: la media resta giusta anche con voti enormi
    float media, mediaMax = 0;
    std::string nome, nomeMax;

    n = chiedi_intero("\nInserisci il numero dei candidati ");

    for (int j = 0; j < n; j++) {
        nome = chiedi_parola("\nInserisci nome del candidato ");

        voto = chiedi_intero("\nInserisci il 1 voto ");
        sommaVoti = voto;
        votoMax = voto;
        votoMin = voto;

        for (int i = 1; i < numeroVoti; i++) {
            voto = chiedi_intero("\nInserisci il %i voto ", i + 1);
            sommaVoti += voto;
            if (voto > votoMax)
                votoMax = voto;
            if (voto < votoMin)
                votoMin = voto;
        }

        media = (float)sommaVoti / (float)numeroVoti;
        scrivi("\nCandidato: %s ", nome);
        scrivi("\nVoto minimo: %i", votoMin);
        scrivi("\nVoto massimo: %i", votoMax);
        scrivi("\nMedia: %.2f", media);

        if (media > mediaMax) {
            mediaMax = media;
            nomeMax = nome;
        }
    }

    if (mediaMax > 0) {
        scrivi("\ncandidato con miglior media: %s", nomeMax);
        scrivi("\nMedia: %f", mediaMax);
    } else {
        scrivi("\nNessun candidato ha una media maggiore di 0");
    }
    return 0;
}
