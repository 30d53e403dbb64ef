// dati.dat e' in ordine crescente? Si confronta ogni numero con quello prima
// e si esce dal ciclo al primo che scende: da li' la risposta e' gia' nota.
#include "console.h"

int main()
{
    FileDati file1("dati.dat");
    int num1, num2;
    bool crescente = true;

    if (!file1.aperto()) {
        scrivi("\nImpossibile aprire il file");
        return 0;
    }

    if (!file1.leggi(num1)) {
        scrivi("Non ci sono valori presenti nel  file");
        return 0;
    }

    while (file1.leggi(num2)) {
        if (num2 < num1) {
            crescente = false;
            break;
        }
        num1 = num2;
    }

    if (crescente)
        scrivi("Sequenza ordinata crescente");
    else
        scrivi("Sequenza non ordinata crescente");

    file1.chiudi();
    return 0;
}
