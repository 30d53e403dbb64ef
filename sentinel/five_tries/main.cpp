// Cinque tentativi: si sommano i numeri letti, al massimo cinque. Il do ... while
// continua solo se valgono tutte e due le condizioni: numero sotto 100 e
// tentativi non finiti.
#include "console.h"

int main()
{
    const int nMaxTentativi = 5;
    int valore, nTentativi = 0;
    long long somma = 0;  // cinque int stanno sempre in un long long

    do {
        valore = chiedi_intero("Inserisci un numero compreso fr 1 e 40--> ");
        nTentativi++;
        somma += valore;
    } while (valore < 100 && nTentativi < nMaxTentativi);

    // Conta solo il numero dei tentativi: se il quinto numero e' 100 o piu'
    // i tentativi risultano comunque terminati.
    if (nTentativi == nMaxTentativi)
        scrivi("\nHai terminato i tentativi");
    else
        scrivi("\nI tentativi sono %i", nTentativi);
    scrivi("\nLa somma \xe8 %i", somma);
    return 0;
}
