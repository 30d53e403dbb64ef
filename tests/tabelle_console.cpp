// Per le prove della console di Windows: scrive le tabelle dei caratteri della
// console, quella dell'uscita e quella dell'ingresso, come "tabelle 850 850".
// Con il nome di un file che contiene un numero di processo, prima aspetta che
// quel processo finisca.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc == 2) {
        unsigned long processo = 0;
        std::FILE* f = std::fopen(argv[1], "r");
        if (f == nullptr || std::fscanf(f, "%lu", &processo) != 1)
            return 1;
        std::fclose(f);
        HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, processo);
        if (h != nullptr)
            WaitForSingleObject(h, 60000);
    }
    std::printf("tabelle %u %u\n", GetConsoleOutputCP(), GetConsoleCP());
    return 0;
}
