// Indovina il numero, in due: il primo giocatore sceglie il numero, lo schermo
// si pulisce e il secondo tenta finche' indovina o finiscono i tentativi.
// Un do ... while con due condizioni di uscita.
#include "console.h"

int main()
{
    int nMisterioso, tentativo, c = 0;

    nMisterioso = chiedi_intero("\nInserisci il numero da indovinare ");
    pulisci_schermo();  // il secondo giocatore non deve vedere il numero

    // Il test viene dopo il tentativo: con c <= 20 i tentativi sono 21.
    do {
        c++;
        tentativo = chiedi_intero("\nTentativo %i indovina il numero misterioso da 1 a 50 -->  ", c);
    } while (tentativo != nMisterioso && c <= 20);

    if (tentativo == nMisterioso)
        scrivi("\ncomplimenti, hai vinto, il numero era  proprio %i  ", nMisterioso);
    else
        scrivi("\nAvete perso, siete delle vere schiappe!");
    return 0;
}
