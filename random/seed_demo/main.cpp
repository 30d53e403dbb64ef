// Il seme del generatore di numeri pseudo-casuali: la sequenza senza seme, con
// un seme fisso, con l'orologio come seme, e i numeri portati in un intervallo.
#include <cstdlib>
#include <ctime>

#include "console.h"

int main()
{
    const int min = 1, max = 10;
    int x;

    // Nessun srand prima: il generatore parte dal suo stato iniziale, lo stesso
    // di srand(1), e la sequenza e' uguale a ogni esecuzione.
    x = std::rand();
    scrivi("\nEsempio 1 sequenza sempre uguale:");
    scrivi("\nx=%i", x);
    x = std::rand();
    scrivi("\nx=%i", x);

    // Un seme fisso: un'altra sequenza, ma anche questa sempre uguale.
    scrivi("\nEsempio 2 sequenza sempre uguale ma diversa dal'esempio 1:");
    std::srand(33);
    x = std::rand();
    scrivi("\nx=%i", x);
    x = std::rand();
    scrivi("\nx=%i", x);

    // Il seme sono i secondi dell'orologio (gli ultimi 32 bit, quanti ne prende
    // srand): cambia da un secondo all'altro.
    scrivi("\nEsempio 3 sequenza diversa ad ogni esecuzione:");
    std::srand((unsigned)std::time(nullptr));
    x = std::rand();
    scrivi("\nx=%i", x);
    x = std::rand();
    scrivi("\nx=%i", x);

    // Il resto della divisione per il numero dei valori possibili va da 0 a
    // max - min; aggiungendo min si arriva fra min e max.
    scrivi("\nEsempio 4: valori compresi fra min=%i e max=%i: ", min, max);
    for (int i = 0; i < 3; i++) {
        x = std::rand() % (max - min + 1) + min;
        scrivi("\nx=%i", x);
    }
    return 0;
}
