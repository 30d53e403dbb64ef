// Numeri a caso da 0 a 50, elencati e numerati, finche' non esce lo 0: un
// ciclo la cui lunghezza la decide il caso. La prima estrazione si fa prima
// del ciclo, cosi' la condizione ha gia' un numero da guardare; se e' 0 non si
// scrive nulla.
#include <cstdlib>
#include <ctime>

#include "console.h"

int main()
{
    const int min = 0, max = 50;
    int x;
    int count = 0;

    // Il seme sono i secondi dell'orologio (gli ultimi 32 bit, quanti ne prende
    // srand): ogni secondo un elenco diverso.
    std::srand((unsigned)std::time(nullptr));

    x = std::rand() % (max - min + 1) + min;
    while (x != 0) {
        count++;
        scrivi("\n%i-->%i", count, x);
        x = std::rand() % (max - min + 1) + min;
    }
    return 0;
}
