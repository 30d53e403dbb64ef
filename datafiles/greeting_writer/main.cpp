// Scrive due righe in prova.txt. Si controllano le due scritture e la
// chiusura: con il disco pieno i dati spesso restano nel buffer e l'errore
// arriva solo quando fclose li manda al file.
#include <cstdio>

#include "console.h"

int main()
{
    char s1[100] = "Ciao Vorkelo\n";
    char s2[100] = "Come stai\n";
    std::FILE* f1;
    bool scritto;

    f1 = std::fopen("prova.txt", "w");
    if (f1 == nullptr) {
        scrivi("\nErrore apertura file");
        return 0;
    }

    scritto = std::fputs(s1, f1) != EOF;
    if (scritto)
        scritto = std::fputs(s2, f1) != EOF;
    if (std::fclose(f1) != 0)
        scritto = false;

    if (scritto)
        scrivi("\nScrittura avvenuta correttamente");
    else
        scrivi("\nErrore nella scrittura del file");
    return 0;
}
