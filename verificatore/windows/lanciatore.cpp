#include "lanciatore.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "testi.h"

// Niente user32 qui: sotto Wine il primo uso di user32 in un processo avvia
// explorer.exe come suo figlio, che resterebbe nel job del caso.

namespace verifica {

DWORD errore_di_windows() {
    DWORD e = GetLastError();
    return e == 0 ? ERROR_INTERNAL_ERROR : e;
}

DWORD con_riprova(const std::function<DWORD()>& avvia) {
    DWORD perche = 0;
    for (int volta = 0; volta < 3; volta++) {
        if (volta > 0)
            Sleep(200u * static_cast<DWORD>(volta));
        perche = avvia();
        // questi non passano riprovando: il file non c'e', o non e' un programma per questo Windows
        if (perche == 0 || perche == ERROR_FILE_NOT_FOUND || perche == ERROR_PATH_NOT_FOUND ||
            perche == ERROR_BAD_EXE_FORMAT || perche == ERROR_EXE_MACHINE_TYPE_MISMATCH)
            return perche;
    }
    return perche;
}

DWORD avvia_nel_lavoro(std::wstring comando, const std::wstring& cartella, STARTUPINFOW& si, DWORD opzioni,
                       std::wstring* ambiente, HANDLE lavoro, PROCESS_INFORMATION& pi) {
    return con_riprova([&]() -> DWORD {
        std::wstring riga = comando;  // CreateProcessW puo' scriverci dentro
        if (!CreateProcessW(nullptr, riga.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | opzioni,
                            ambiente ? ambiente->data() : nullptr, cartella.empty() ? nullptr : cartella.c_str(), &si,
                            &pi))
            return errore_di_windows();
        if (AssignProcessToJobObject(lavoro, pi.hProcess))
            return 0;
        DWORD perche = errore_di_windows();
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 1000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        return perche;
    });
}

namespace {

HANDLE tastiera = INVALID_HANDLE_VALUE;
HANDLE tubo = INVALID_HANDLE_VALUE;

void tasto(wchar_t carattere, WORD codice, DWORD stato) {
    INPUT_RECORD r[2] = {};
    for (int i = 0; i < 2; i++) {
        r[i].EventType = KEY_EVENT;
        r[i].Event.KeyEvent.bKeyDown = i == 0;
        r[i].Event.KeyEvent.wRepeatCount = 1;
        r[i].Event.KeyEvent.wVirtualKeyCode = codice;
        r[i].Event.KeyEvent.uChar.UnicodeChar = carattere;
        r[i].Event.KeyEvent.dwControlKeyState = stato;
    }
    DWORD scritti = 0;
    WriteConsoleInputW(tastiera, r, 2, &scritti);
}

// Una risposta (byte della tabella 1252, come i testi degli esercizi), tasto per tasto.
void batti(const std::string& byte) {
    for (wchar_t c : da_tabella(byte, 1252)) {
        if (c == L'\n') {
            tasto(L'\r', VK_RETURN, 0);
            continue;
        }
        WORD codice = 0;
        if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z'))
            codice = static_cast<WORD>(c);
        else if (c >= L'a' && c <= L'z')
            codice = static_cast<WORD>(c - L'a' + L'A');
        else if (c == L' ')
            codice = VK_SPACE;
        else if (c == L'.')
            codice = VK_OEM_PERIOD;
        else if (c == L'-')
            codice = VK_OEM_MINUS;
        tasto(c, codice, c >= L'A' && c <= L'Z' ? SHIFT_PRESSED : 0);
    }
}

// Il programma aspetta input? Solo a coda vuota (un tasto ancora da leggere
// vuol dire che non ha ancora letto): un tasto SHIFT nella coda; se sparisce
// subito c'e' una lettura di riga in corso, se sparisce entro 20 ms una
// lettura di tasti (getch, pause); se no il programma non legge, e il tasto si
// toglie.
bool aspetta_input() {
    DWORD prima = 0, dopo = 0;
    GetNumberOfConsoleInputEvents(tastiera, &prima);
    if (prima != 0)
        return false;
    tasto(0, VK_SHIFT, SHIFT_PRESSED);
    GetNumberOfConsoleInputEvents(tastiera, &dopo);
    if (dopo == 0)
        return true;
    Sleep(20);
    DWORD ancora = 0;
    GetNumberOfConsoleInputEvents(tastiera, &ancora);
    if (ancora < dopo)
        return true;
    FlushConsoleInputBuffer(tastiera);
    return false;
}

void di(const std::string& messaggio) {
    std::string riga = messaggio + "\n";
    DWORD scritti = 0;
    WriteFile(tubo, riga.data(), static_cast<DWORD>(riga.size()), &scritti, nullptr);
}

// Una riga dal tubo; vuota se chi l'ha avviato non c'e' piu'.
std::string riga() {
    std::string r;
    char c = 0;
    DWORD letti = 0;
    while (ReadFile(tubo, &c, 1, &letti, nullptr) && letti == 1) {
        if (c == '\n')
            return r.empty() ? std::string(" ") : r;
        r += c;
    }
    return "";
}

std::vector<std::wstring> campi(const std::string& testo) {
    std::vector<std::wstring> fuori;
    std::size_t inizio = 0;
    for (std::size_t fine; (fine = testo.find('\t', inizio)) != std::string::npos; inizio = fine + 1)
        fuori.push_back(da_utf8(testo.substr(inizio, fine - inizio)));
    fuori.push_back(da_utf8(testo.substr(inizio)));
    return fuori;
}

// Un caso: il programma parte sospeso, entra nel job del caso e poi va.
void un_caso(const std::string& comando) {
    std::vector<std::wstring> c = campi(comando);
    if (c.size() != 5) {
        di("E 0");
        return;
    }
    FlushConsoleInputBuffer(tastiera);
    SetConsoleMode(tastiera, ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);  // senza eco, come un terminale
    SECURITY_ATTRIBUTES eredita{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE uscita = CreateFileW(c[0].c_str(), GENERIC_WRITE, 0, &eredita, OPEN_EXISTING, 0, nullptr);
    HANDLE errore = CreateFileW(c[1].c_str(), GENERIC_WRITE, 0, &eredita, OPEN_EXISTING, 0, nullptr);
    HANDLE lavoro = OpenJobObjectW(JOB_OBJECT_ASSIGN_PROCESS, FALSE, c[2].c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = tastiera;
    si.hStdOutput = uscita;
    si.hStdError = errore;
    PROCESS_INFORMATION pi{};
    // se un tubo o il job non si sono aperti, l'errore di quello
    DWORD perche = uscita != INVALID_HANDLE_VALUE && errore != INVALID_HANDLE_VALUE && lavoro != nullptr
                       ? avvia_nel_lavoro(c[4], c[3], si, 0, nullptr, lavoro, pi)
                       : errore_di_windows();
    bool partito = perche == 0;
    for (HANDLE h : {uscita, errore})
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    if (lavoro != nullptr)
        CloseHandle(lavoro);
    if (!partito) {
        di("E " + std::to_string(perche));
        return;
    }
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    di("S " + std::to_string(pi.dwProcessId));
    bool zitto = false;  // dopo "N" non si dice piu' che aspetta
    while (WaitForSingleObject(pi.hProcess, 10) != WAIT_OBJECT_0) {
        if (zitto || !aspetta_input() || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0)
            continue;
        di("W");
        std::string risposta = riga();
        if (risposta.empty()) {  // verifica.exe non c'e' piu'
            TerminateProcess(pi.hProcess, 1);
            break;
        }
        if (risposta[0] == 'A')
            batti(da_esadecimale(risposta.substr(2)));
        else if (risposta[0] == 'T')
            tasto(L'\r', VK_RETURN, 0);
        else if (risposta[0] == 'Z') {
            tasto(26, 'Z', LEFT_CTRL_PRESSED);
            tasto(L'\r', VK_RETURN, 0);
        } else
            zitto = true;
    }
    DWORD stato = 0, eventi = 0;
    GetExitCodeProcess(pi.hProcess, &stato);
    GetNumberOfConsoleInputEvents(tastiera, &eventi);
    CloseHandle(pi.hProcess);
    di("X " + std::to_string(stato) + " " + std::to_string(eventi));
}

}  // namespace

int lanciatore(const wchar_t* nome_tubo) {
    SECURITY_ATTRIBUTES eredita{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    tastiera = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &eredita,
                           OPEN_EXISTING, 0, nullptr);
    tubo = CreateFileW(nome_tubo, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (tastiera == INVALID_HANDLE_VALUE || tubo == INVALID_HANDLE_VALUE)
        return 2;
    // le risposte sono byte della tabella 1252, come i testi degli esercizi
    SetConsoleCP(1252);
    SetConsoleOutputCP(1252);
    // un programma che si interrompe finisce subito, senza la finestra di Windows che lo annuncia
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    for (std::string comando; !(comando = riga()).empty();)
        if (comando[0] == 'C' && comando.size() > 2)
            un_caso(comando.substr(2));
    return 0;
}

}  // namespace verifica
