// Abitanti per regione: per ogni regione il totale delle sue provincie, alla
// fine il totale di tutte. Un ciclo contato dentro un ciclo contato; la somma
// della regione riparte da 0 a ogni giro di quello esterno.
#include <string>

#include "console.h"

int main()
{
    int N, M, abitantiPerProvincia;
    int abitantiPerRegione, abitantiTotali = 0;
    std::string regione;

    do {
        N = chiedi_intero("\nNumero di regioni? (>0)--> ");
    } while (N <= 0);

    for (int i = 0; i < N; i++) {
        regione = chiedi_parola("\nNome regione--> ");
        M = chiedi_intero("\nNumero provincie della regione --> ");

        abitantiPerRegione = 0;
        for (int j = 0; j < M; j++) {
            abitantiPerProvincia = chiedi_intero("\nNumero abitanti provincia %i--> ", j + 1);
            // Un totale che non sta in un int non va scritto sbagliato:
            // somma_intera avvisa e termina.
            abitantiPerRegione = somma_intera(abitantiPerRegione, abitantiPerProvincia);
        }

        scrivi("\nNumero abitanti per la regione %s: %i", regione, abitantiPerRegione);
        abitantiTotali = somma_intera(abitantiTotali, abitantiPerRegione);
    }

    scrivi("\nNumero abitanti complessivi: %i", abitantiTotali);
    return 0;
}
