// Somma i numeri di numeri.dat: lo stesso ciclo di lettura di value_lister,
// con un accumulatore al posto dell'elenco.
#include "console.h"

int main()
{
    FileDati file1("numeri.dat");
    int numeroLetto;
    int somma = 0;

    if (!file1.aperto()) {
        scrivi("\nErrore nell'apertura del file");
        return 0;
    }

    // somma_intera avvisa e termina se la somma esce dai 32 bit, invece di
    // scrivere un totale sbagliato.
    while (file1.leggi(numeroLetto))
        somma = somma_intera(somma, numeroLetto);

    if (file1.fine())
        scrivi("\nsomma= %i", somma);
    else
        scrivi("\nIl file contiene dati non corretti");

    file1.chiudi();
    return 0;
}
