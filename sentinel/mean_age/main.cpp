// Eta' media: si leggono eta' finche' ne arriva una fuori da 1..119. Ciclo con
// sentinella: la prima lettura prima del ciclo, la successiva in fondo al corpo,
// cosi' l'eta' che chiude non entra mai nella somma.
#include "console.h"

int main()
{
    int eta;
    // Piu' larghi di int: nemmeno milioni di eta' fanno rovesciare la somma.
    long long contapersone = 0, sommaEta = 0;
    float mediaEta;

    eta = chiedi_intero("\nInserisci eta' --> ");
    while (eta > 0 && eta < 120) {
        sommaEta += eta;
        contapersone++;
        eta = chiedi_intero("\nInserisci eta' --> ");
    }

    if (eta <= 0)
        scrivi("\nInserita persona con eta<=0");
    else
        scrivi("\nInserita persona con eta>=120");

    if (contapersone > 0) {
        mediaEta = (float)sommaEta / (float)contapersone;
        scrivi("\nEta media: %f", mediaEta);
    } else {
        scrivi("\nNessuna persona valida inserita");
    }
    return 0;
}
