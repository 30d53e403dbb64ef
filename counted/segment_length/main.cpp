// Distanza fra due punti del piano: quattro risposte e un risultato, nessun ciclo.
#include <cmath>

#include "console.h"

int main()
{
    int x1, y1, x2, y2;
    float calcolo, d;

    x1 = chiedi_intero("Inserisci le coordinate del primo punto \nx1--> ");
    y1 = chiedi_intero("y1--> ");
    x2 = chiedi_intero("Inserisci le coordinate del secondo punto \nx2--> ");
    y2 = chiedi_intero("y2--> ");

    // Le differenze in long long: anche con punti agli estremi dell'intervallo
    // degli int la distanza resta giusta.
    long long dx = (long long)x1 - x2;
    long long dy = (long long)y1 - y2;

    // Quadrati e somma in double, poi il risultato in float: e' il float che si
    // vede nelle ultime cifre (1414.213623 invece di 1414.213562).
    calcolo = (float)(std::pow((double)dx, 2.0) + std::pow((double)dy, 2.0));
    d = (float)std::sqrt((double)calcolo);

    scrivi("Distanza fra P1 e P2: %f", d);
    return 0;
}
