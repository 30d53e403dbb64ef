// Un formato che non corrisponde ai suoi valori non deve compilare. Le prove
// compilano questo file una volta per ogni ERRORE (e una senza, come controllo)
// e cercano nel messaggio del compilatore il nome della funzione che lo segnala.
#include <string>

#include "console.h"

int main()
{
    int n = 1;
    float media = 2.5f;
    std::string nome = "Anna";
#if ERRORE == 1
    scrivi("\nMedia: %i", media);  // decimale al posto di intero
#elif ERRORE == 2
    scrivi("\nN: %f", n);  // intero al posto di decimale
#elif ERRORE == 3
    scrivi("\n%i-->%i", n);  // manca un valore
#elif ERRORE == 4
    scrivi("\nN: %i", n, n);  // un valore di troppo
#elif ERRORE == 5
    scrivi("\nN: %d", n);  // conversione che non usiamo
#elif ERRORE == 6
    n = chiedi_intero("\nNome %i ", nome);  // anche le domande sono controllate
#else
    scrivi("\n%s: %i %f %.2f %.1f 100%%", nome, n, media, media, media);
    n = chiedi_intero("\nInserisci il %i voto ", n + 1);
#endif
    return n > 0 ? 0 : 1;
}
