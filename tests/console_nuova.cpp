// Avvia un comando con una console nuova tutta sua, come un doppio clic o un
// file trascinato sull'icona (GetConsoleProcessList() = 1), ma con lo standard
// input e output di chi lo avvia: una prova li legge e li scrive. Rende lo
// stato di uscita del comando.
// Uso: console_nuova COMANDO...
#include <windows.h>

#include <string>

int wmain(int, wchar_t**) {
    std::wstring riga = GetCommandLineW();
    // il comando comincia dopo il nome di questo programma (fra virgolette o no)
    std::size_t inizio = riga[0] == L'"' ? riga.find(L'"', 1) + 1 : riga.find(L' ');
    std::wstring comando = riga.substr(riga.find_first_not_of(L' ', inizio));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, comando.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr, &si, &pi))
        return 120;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD stato = 0;
    GetExitCodeProcess(pi.hProcess, &stato);
    return static_cast<int>(stato);
}
