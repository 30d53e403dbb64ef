// Un programma sbagliato apposta, compilato solo con i sanitizer: certe
// risposte lo fanno scrivere fuori da un array, traboccare un int, perdere
// memoria o stampare una variabile mai assegnata. Le prove di input ostile devono accorgersene
// (ostile.sanitizer_attivi).
#include "console.h"

int main()
{
    int v[4] = {0, 0, 0, 0};
    int w[2];
    int n = chiedi_intero("\nn? ");
    w[n & 1] = 1;
    scrivi("\n%i", w[0]);  // mai assegnato quando n e' dispari
    v[n & 7] = 1;          // fuori dall'array quando n & 7 vale 4..7
    if (n % 3 == 0) {
        int* volatile persa = new int[4];  // mai liberata
        persa[0] = n;
    }
    int grande = 2147483647;
    if (n > 100)
        scrivi("\n%i", grande - v[0] + n);  // trabocca
    return 0;
}
