// Somma dei quadrati degli x numeri che seguono y: un ciclo contato il cui
// estremo x + y si ricalcola a ogni controllo.
#include "console.h"

int main()
{
    int x, y, quadrato, sommaQuadrati = 0;

    scrivi("\nEsercizio che calcola la somma dei quadrati dei primi X numeri successivi a un numero Y.");
    x = chiedi_intero("\nInserisci x--> ");
    y = chiedi_intero("\nInserisci y--> ");

    // Partenza, estremo, quadrato e somma possono uscire dagli int: in quel
    // caso somma_intera e prodotto_intero avvisano e terminano, senza scrivere
    // numeri sbagliati.
    for (int i = somma_intera(y, 1); i <= somma_intera(x, y); i++) {
        quadrato = prodotto_intero(i, i);
        scrivi("\n%i --> %i", i, quadrato);
        sommaQuadrati = somma_intera(sommaQuadrati, quadrato);
    }

    scrivi("\nSomma dei quadrati = %i", sommaQuadrati);
    return 0;
}
