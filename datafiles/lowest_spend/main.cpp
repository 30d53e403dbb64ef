// La spesa minima in Clienti.txt: in testa il numero dei pagamenti, poi
// record di due campi, numero di tessera e spesa. Accanto al minimo si tiene
// la tessera di chi l'ha speso.
#include "console.h"

int main()
{
    FileDati file("Clienti.txt");
    int n, numeroTessera, numeroTesseraMin;
    float spesa, spesaMin;

    if (!file.aperto()) {
        scrivi("\nImpossibile accedere al file");
        return 0;
    }

    if (!file.leggi(n)) {
        scrivi("\nDati non corretti");
        return 0;
    }
    if (n == 0) {
        scrivi("\nNessun pagamento registrato");
        return 0;
    }

    // Il primo record fa da minimo: se manca non c'e' nulla da mostrare.
    if (!file.leggi(numeroTesseraMin) || !file.leggi(spesaMin)) {
        scrivi("\nDati non corretti");
        return 0;
    }

    while (file.leggi(numeroTessera) && file.leggi(spesa)) {
        if (spesa < spesaMin) {
            spesaMin = spesa;
            numeroTesseraMin = numeroTessera;
        }
    }

    scrivi("\nSpesa minima: %.2f", spesaMin);
    scrivi("\nNumero di tessera spesa minima: %i", numeroTesseraMin);

    file.chiudi();
    return 0;
}
