// Lo stesso ciclo contato scritto in due modi: con il test prima del corpo
// (while) e con il test dopo il corpo (do ... while). Qui danno lo stesso
// risultato: a parte da 2 e raddoppia tre volte.
#include "console.h"

// Test prima del corpo: se la condizione e' falsa subito, il corpo non gira.
void precondizionale()
{
    int x = 0, a = 2, n = 3;

    while (x < n) {
        a = a * 2;
        x++;
    }
    scrivi("\na=%i", a);
}

// Test dopo il corpo: il corpo gira sempre almeno una volta.
void postcondizionale()
{
    int x = 0, a = 2, n = 3;

    do {
        a = a * 2;
        x++;
    } while (x < n);
    scrivi("\na=%i", a);
}

int main()
{
    precondizionale();
    postcondizionale();
    return 0;
}
