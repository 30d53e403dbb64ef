// Per le prove della console di Windows, un programma che usa la libreria come
// gli esercizi (e quindi cambia e rimette le tabelle dei caratteri):
//
//   due_sulla_console            due programmi nostri insieme sulla stessa
//                                console, come in "a.exe | b.exe": questo parte,
//                                avvia il secondo, lo aspetta pronto e finisce
//                                prima di lui; il numero di processo del secondo
//                                va in secondo.pid, per chi deve aspettarlo.
//   due_sulla_console dentro     scrive le tabelle della console come le vede
//                                mentre gira, come "tabelle 850 850".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console.h"

namespace {

// Il secondo: pronto appena parte (le tabelle sono gia' state guardate e
// cambiate), finisce solo dopo il primo.
int secondo(HANDLE pronto, DWORD primo)
{
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, primo);
    SetEvent(pronto);
    if (h != nullptr)
        WaitForSingleObject(h, 60000);
    return 0;
}

int primo(const char* eseguibile)
{
    SECURITY_ATTRIBUTES ereditabile = {sizeof ereditabile, nullptr, TRUE};
    HANDLE pronto = CreateEventW(&ereditabile, TRUE, FALSE, nullptr);
    std::string riga = "due_sulla_console secondo " +
                       std::to_string(reinterpret_cast<std::uintptr_t>(pronto)) + " " +
                       std::to_string(GetCurrentProcessId());
    STARTUPINFOA avvio = {};
    avvio.cb = sizeof avvio;
    PROCESS_INFORMATION p = {};
    if (!CreateProcessA(eseguibile, riga.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &avvio, &p))
        return 1;
    if (std::FILE* f = std::fopen("secondo.pid", "w")) {
        std::fprintf(f, "%lu\n", p.dwProcessId);
        std::fclose(f);
    }
    return WaitForSingleObject(pronto, 60000) == WAIT_OBJECT_0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "dentro") {
        scrivi("tabelle %i %i\n", static_cast<int>(GetConsoleOutputCP()), static_cast<int>(GetConsoleCP()));
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "secondo")
        return secondo(reinterpret_cast<HANDLE>(std::strtoull(argv[2], nullptr, 10)),
                       static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
    char eseguibile[MAX_PATH];
    GetModuleFileNameA(nullptr, eseguibile, MAX_PATH);
    return primo(eseguibile);
}
