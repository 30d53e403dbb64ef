// Serie di Fibonacci: i primi N termini, uno per riga. Un ciclo di validazione
// per N e un ciclo che conta all'indietro, abbassando N a ogni termine scritto.
#include "console.h"

int main()
{
    int N;
    int fN_2 = 1, fN_1 = 1, fN;

    do {
        N = chiedi_intero("\nInserisci N (>0) ");
    } while (N <= 0);

    scrivi("\n%i", fN_2);
    if (N > 1)
        scrivi("\n%i", fN_1);

    // Prima di ogni giro restano da scrivere N - 2 termini.
    while (N > 2) {
        // Il 47esimo termine non sta in un int: somma_intera avvisa e termina.
        fN = somma_intera(fN_1, fN_2);
        scrivi("\n%i", fN);
        fN_2 = fN_1;
        fN_1 = fN;
        N--;
    }
    return 0;
}
