// Tavola pitagorica n x n: un ciclo di validazione, poi due cicli contati
// annidati, righe fuori e colonne dentro.
#include "console.h"

int main()
{
    int n;

    do {
        n = chiedi_intero("\nInserisci n compreso fra 1 e 10 ");
    } while (n <= 0 || n > 10);

    for (int c = 1; c <= n; c++) {
        for (int r = 1; r <= n; r++)
            scrivi("%i\t", r * c);
        scrivi_carattere('\n');
    }
    return 0;
}
