// Numeri pari fra due estremi: due cicli di validazione che ripetono la
// domanda, uno scambio attraverso c e un ciclo che conta.
#include "console.h"

int main()
{
    // long long e non int: se b e' il piu' grande degli int, a deve poterlo
    // superare di uno perche' il ciclo finisca.
    long long a, b, c, aMemoria;
    int contaNumeri = 0;

    do {
        a = chiedi_intero("\na--> ");
    } while (a < 0);

    do {
        b = chiedi_intero("\nb--> ");
    } while (b < 0);

    if (b < a) {
        c = a;
        a = b;
        b = c;
    }
    aMemoria = a;

    while (a <= b) {
        if (a % 2 == 0) {
            scrivi("\n%i", a);
            contaNumeri++;
        }
        a++;
    }

    scrivi("\nI numeri pari compresi fra %i e %i sono complessivamente %i ", aMemoria, b,
           contaNumeri);
    return 0;
}
