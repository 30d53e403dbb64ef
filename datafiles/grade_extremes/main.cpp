// I voti estremi di voti.dat: la sufficienza piu' alta e l'insufficienza piu'
// bassa (6 e' sufficiente). Il ciclo gira finche' non si accende l'indicatore
// di fine file.
#include "console.h"

int main()
{
    FileDati file1("voti.dat");
    float voto, sufficienzaMax, insufficienzaMin;

    if (!file1.aperto()) {
        scrivi("\nImpossibile accedere al file");
        return 0;
    }

    if (!file1.leggi(voto)) {
        if (file1.fine())
            scrivi("\nNessun voto presente");
        else
            scrivi("\nIl file contiene voti non corretti");
        return 0;
    }
    sufficienzaMax = voto;
    insufficienzaMin = voto;

    // Anche l'ultimo voto scritto in fondo al file, senza a capo dopo, accende
    // l'indicatore: se la lettura l'ha dato, conta come gli altri.
    while (!file1.fine()) {
        if (file1.leggi(voto)) {
            if (voto > sufficienzaMax)
                sufficienzaMax = voto;
            if (voto < insufficienzaMin)
                insufficienzaMin = voto;
        } else if (!file1.fine()) {
            // fermi su un dato che non e' un voto: la fine non arriverebbe mai
            scrivi("\nIl file contiene voti non corretti");
            return 0;
        }
    }

    if (sufficienzaMax >= 6)
        scrivi("\nSufficienza massima = %.1f", sufficienzaMax);
    else
        scrivi("\nNon ci sono voti sufficienti");

    if (insufficienzaMin < 6)
        scrivi("\nInsufficienza minima = %.1f", insufficienzaMin);
    else
        scrivi("\nNon ci sono voti insufficienti");
    return 0;
}
