// Per le prove della console di Windows: scrive le tabelle dei caratteri della
// console, quella dell'uscita e quella dell'ingresso, come "tabelle 850 850".
#include <windows.h>

#include <cstdio>

int main()
{
    std::printf("tabelle %u %u\n", GetConsoleOutputCP(), GetConsoleCP());
    return 0;
}
