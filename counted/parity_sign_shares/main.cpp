// Percentuali di numeri pari, dispari, positivi e negativi: un ciclo contato
// che legge n numeri e aggiorna quattro contatori.
#include "console.h"

int main()
{
    int n, numero;
    int quantiPari = 0, quantiDispari = 0;
    int quantiPositivi = 0, quantiNegativi = 0;  // lo 0 conta fra i positivi

    n = chiedi_intero("\nQuanti numeri vuoi inserire? ");

    for (int i = 0; i < n; i++) {
        numero = chiedi_intero("\nInserisci il %i numero --> ", i + 1);

        if (numero % 2 == 0)  // anche -4 % 2 vale 0; -3 % 2 vale -1
            quantiPari++;
        else
            quantiDispari++;

        if (numero < 0)
            quantiNegativi++;
        else
            quantiPositivi++;
    }

    // Con nessun numero letto una percentuale non ha senso: dividere per n
    // darebbe "nan" o "-0.00".
    if (n > 0) {
        scrivi("\nPercentuale pari: %.2f", (float)quantiPari / (float)n * 100);
        scrivi("\nPercentuale dispari: %.2f", (float)quantiDispari / (float)n * 100);
        scrivi("\nPercentuale positivi: %.2f", (float)quantiPositivi / (float)n * 100);
        scrivi("\nPercentuale negativi: %.2f", (float)quantiNegativi / (float)n * 100);
    } else {
        scrivi("\nNessun numero inserito: le percentuali non si possono calcolare");
    }
    return 0;
}
