// Elenca i numeri di dati.dat: si legge finche' la lettura da' un valore, poi
// l'indicatore di fine file dice se si e' arrivati in fondo o ci si e' fermati
// su un dato che non e' un numero.
#include "console.h"

int main()
{
    FileDati file1("dati.dat");
    int num;

    if (!file1.aperto()) {
        scrivi("Impossibile aprire il file");
        return 0;
    }

    while (file1.leggi(num))
        scrivi("\nDato letto da file: %i", num);

    if (file1.fine())
        scrivi("\nTutti dati sono stati letti correttamente");
    else
        scrivi("\nErrore! sono presenti dati non numerici");

    file1.chiudi();
    return 0;
}
