// Un programma sbagliato apposta: risponde bene ma scrive anche sullo standard
// error. I suoi casi devono fallire, anche sotto Wine.
#include <cstdio>

#include "console.h"

int main()
{
    int n = chiedi_intero("N? ");
    scrivi("ok %i", n);
    std::fputs("errore", stderr);
    return 0;
}
