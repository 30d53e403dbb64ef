// Somma con limite: i numeri oltre 100 si rifiutano e si richiede (continue),
// 0 o un numero negativo fanno uscire dal ciclo (break).
#include "console.h"

int main()
{
    int n;
    // Piu' larghi di int: la somma resta giusta anche dopo milioni di numeri.
    long long somma = 0, contaNumeri = 0;

    for (;;) {
        n = chiedi_intero("\nInserisci il numero (1 - 100) --> ");
        if (n > 100) {
            scrivi("Errore, numero >100, il numero non verra' conteggiato ");
            continue;
        }
        if (n < 0) {
            scrivi("Errore, numero <0 Il programma verra' terminato. ");
            break;
        }
        if (n == 0) {
            scrivi("Fine del programma.");
            break;
        }
        somma += n;
        contaNumeri++;
        scrivi("\nsomma= %i", somma);
    }

    scrivi("\nsomma finale= %i", somma);
    scrivi("\nNumeri inseriti= %i", contaNumeri);
    return 0;
}
