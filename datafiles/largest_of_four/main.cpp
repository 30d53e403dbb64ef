// Il massimo dei primi quattro numeri di dati.dat: il primo fa da massimo,
// gli altri tre gli si confrontano in un ciclo contato.
#include "console.h"

int main()
{
    FileDati file1("dati.dat");
    int max, num;
    int contatore = 0;

    if (!file1.aperto()) {
        scrivi("\nErrore nell'accesso al file");
        return 0;
    }

    // Ogni lettura si controlla: un valore che non c'e' non si mostra e non si
    // confronta.
    if (file1.leggi(max)) {
        scrivi("\nvalore letto: %i", max);
        contatore++;
        while (contatore <= 3 && file1.leggi(num)) {
            scrivi("\nvalore letto: %i", num);
            if (num > max)
                max = num;
            contatore++;
        }
    }

    if (contatore > 3)
        scrivi("\nvalore massimo: %i", max);
    else if (file1.fine())
        scrivi("\nNel file ci sono meno di quattro numeri");
    else
        scrivi("\nErrore! sono presenti dati non numerici");
    return 0;
}
