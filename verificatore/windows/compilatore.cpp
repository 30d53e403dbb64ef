/*
 * Finds GCC on Windows and compiles one source file with it. The search goes through PATH first
 * and then the usual install folders. The build copies the source into a working folder, runs the
 * compiler there by the bare file name, and returns its messages together with the outcome. Each
 * compiler run, including the one that asks for the version, goes through one launcher that puts
 * the process in a job, gathers its output through a pipe on a second thread and enforces a time
 * limit.
 */
#include "compilatore.h"

#include <windows.h>

#include <thread>

#include "lanciatore.h"
#include "testi.h"

namespace verifica {

namespace {

constexpr std::size_t MAX_SORGENTE = 1u << 20;
constexpr std::size_t MESSAGGI_TENUTI = 16u << 10;

// Asks for the size first, which counts the final zero, then reads the value and cuts the string
// to the returned length, which does not: for "abc" the calls give 4 and then 3. An unset variable
// becomes an empty string.
std::wstring variabile(const wchar_t* nome) {
    DWORD n = GetEnvironmentVariableW(nome, nullptr, 0);
    if (n == 0)
        return L"";
    std::wstring v(n, L'\0');
    v.resize(GetEnvironmentVariableW(nome, v.data(), n));
    return v;
}

bool c_e(const std::wstring& file) {
    DWORD a = GetFileAttributesW(file.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The limit in seconds comes from VERIFICA_COMPILAZIONE; 60 applies when it is unset or does not
// begin with a number that stod can read.
double secondi_di_compilazione() {
    std::wstring v = variabile(L"VERIFICA_COMPILAZIONE");
    try {
        return v.empty() ? 60 : std::stod(in_utf8(v));
    } catch (const std::exception&) {
        return 60;
    }
}

// Il compilatore con questi argomenti, nella cartella: quello che scrive (i
// primi KB, standard output e standard error insieme), se ha finito in tempo e
// con quale stato. Gira in un job: alla fine non resta nessun suo processo.
struct Eseguito {
    bool partito = false;
    DWORD errore = 0;  // di Windows, se non e' partito
    bool in_tempo = false;
    DWORD stato = 1;
    std::string uscita;
};

Eseguito esegui(const Compilatore& c, const std::wstring& argomenti, const std::wstring& cartella, double tempo) {
    Eseguito fuori;
    std::wstring comando = L"\"" + c.eseguibile + L"\" " + argomenti;
    // il compilatore trova i suoi programmi e le sue DLL nella sua cartella
    std::wstring path = variabile(L"PATH");
    // PATH changes for this whole process and is put back right after the launch, so other threads
    // would see the longer value in between.
    SetEnvironmentVariableW(L"PATH", (c.cartella + L";" + path).c_str());
    SECURITY_ATTRIBUTES eredita{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE leggi = nullptr, scrivi_li = nullptr;
    CreatePipe(&leggi, &scrivi_li, &eredita, 0);
    // The pipe was created with both ends inheritable; the reading end is for this process alone,
    // so the compiler must not receive a copy.
    SetHandleInformation(leggi, HANDLE_FLAG_INHERIT, 0);
    HANDLE niente = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &eredita, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = niente;
    si.hStdOutput = scrivi_li;
    si.hStdError = scrivi_li;
    PROCESS_INFORMATION pi{};
    HANDLE lavoro = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION li{};
    // Closing the last handle of the job kills whatever still runs in it, and a crash ends the
    // process without an error dialog waiting for someone.
    li.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    SetInformationJobObject(lavoro, JobObjectExtendedLimitInformation, &li, sizeof li);
    // sotto Wine carico un processo a volte non parte al primo colpo: avvia_nel_lavoro riprova
    DWORD perche = avvia_nel_lavoro(comando, cartella, si, CREATE_NO_WINDOW, nullptr, lavoro, pi);
    SetEnvironmentVariableW(L"PATH", path.c_str());
    // This copy of the writing end has to go: while it stays open ReadFile never sees the end of
    // the pipe, and the join below would wait forever.
    CloseHandle(scrivi_li);
    CloseHandle(niente);
    if (perche != 0) {
        fuori.errore = perche;
        CloseHandle(leggi);
        CloseHandle(lavoro);
        return fuori;
    }
    fuori.partito = true;
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    std::string& messaggi = fuori.uscita;
    // Reads while the compiler runs, since a full pipe would block it until the time limit. Past
    // 16 KB the bytes are still drained but dropped: with 16000 kept, a block of 4096 adds only
    // 384.
    std::thread raccolta([&] {
        char b[4096];
        DWORD n = 0;
        while (ReadFile(leggi, b, sizeof b, &n, nullptr) && n > 0)
            messaggi.append(b, std::min<std::size_t>(n, MESSAGGI_TENUTI - std::min(MESSAGGI_TENUTI, messaggi.size())));
    });
    fuori.in_tempo = WaitForSingleObject(pi.hProcess, static_cast<DWORD>(tempo * 1000)) == WAIT_OBJECT_0;
    // Read before the job is terminated, so that the 1 given there is not taken for the compiler's
    // own status. After a timeout this is the code of a process still running, so in_tempo has to
    // be checked too.
    GetExitCodeProcess(pi.hProcess, &fuori.stato);
    // Ends helper processes that may still hold the writing end of the pipe; only then can the
    // reading thread finish and be joined.
    TerminateJobObject(lavoro, 1);
    raccolta.join();
    CloseHandle(leggi);
    CloseHandle(pi.hProcess);
    CloseHandle(lavoro);
    return fuori;
}

// La versione principale del compilatore (gcc -dumpversion: "14", "4.9.2"...), 0 se non la dice.
int versione_principale(const Compilatore& c) {
    Eseguito e = esegui(c, L"-dumpversion", L"", 30);
    int v = 0;
    // Stops at the first character that is not a digit: "14.2.0" gives 14 and "4.9.2" gives 4.
    for (char x : e.uscita) {
        if (x < '0' || x > '9')
            break;
        v = v * 10 + (x - '0');
    }
    return e.partito && e.in_tempo && e.stato == 0 ? v : 0;
}

}  // namespace

std::vector<std::wstring> cartelle_dei_compilatori() {
    std::wstring x86 = variabile(L"ProgramFiles(x86)"), programmi = variabile(L"ProgramFiles");
    std::vector<std::wstring> fuori;
    for (const std::wstring& p : {x86, programmi}) {
        // Without this an unset variable would yield a path starting at the root of the current
        // drive.
        if (p.empty())
            continue;
        fuori.push_back(p + L"\\Dev-Cpp\\MinGW64\\bin");
        fuori.push_back(p + L"\\Embarcadero\\Dev-Cpp\\TDM-GCC-64\\bin");
    }
    for (const std::wstring& p : {programmi, x86})
        if (!p.empty())
            fuori.push_back(p + L"\\CodeBlocks\\MinGW\\bin");
    for (const wchar_t* c : {L"C:\\TDM-GCC-64\\bin", L"C:\\MinGW\\bin", L"C:\\mingw64\\bin", L"C:\\msys64\\ucrt64\\bin",
                             L"C:\\msys64\\mingw64\\bin"})
        fuori.push_back(c);
    return fuori;
}

std::optional<Compilatore> trova_compilatore(bool cpp) {
    std::string nome = cpp ? "g++" : "gcc";
    std::wstring file = da_utf8(nome) + L".exe";
    std::vector<std::wstring> dove;
    std::wstring path = variabile(L"PATH");
    // The bound includes path.size() so that a last empty entry is handled as well; the step to
    // fine + 1 then goes past the end and stops the loop.
    for (std::size_t inizio = 0; inizio <= path.size();) {
        std::size_t fine = path.find(L';', inizio);
        if (fine == std::wstring::npos)
            fine = path.size();
        std::wstring c = path.substr(inizio, fine - inizio);
        // Entries in PATH may be wrapped in quotes, which are not part of the folder name.
        if (c.size() > 1 && c.front() == L'"' && c.back() == L'"')
            c = c.substr(1, c.size() - 2);
        if (!c.empty())
            dove.push_back(c);
        inizio = fine + 1;
    }
    for (const std::wstring& c : cartelle_dei_compilatori())
        dove.push_back(c);
    for (std::wstring c : dove) {
        // Trailing separators go because one is added back below: "C:\bin\" and "C:\bin" give the
        // same path. The first folder holding the file wins, so PATH prevails over the known
        // folders.
        while (!c.empty() && (c.back() == L'\\' || c.back() == L'/'))
            c.pop_back();
        if (c_e(c + L"\\" + file))
            return Compilatore{nome, c + L"\\" + file, c};
    }
    return std::nullopt;
}

Compilazione compila(const Compilatore& c, const std::wstring& sorgente, const std::wstring& cartella) {
    Compilazione fuori;
    std::size_t barra = sorgente.find_last_of(L"\\/");
    std::wstring nome = barra == std::wstring::npos ? sorgente : sorgente.substr(barra + 1);
    // una copia del sorgente, da sola: senza altri file della sua cartella, e senza seguire collegamenti
    HANDLE h = CreateFileW(sorgente.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fuori.problema = in_utf8(nome) + " non si legge";
        return fuori;
    }
    // One byte more than the limit tells a source of exactly 1 MB, which is accepted, from a
    // longer one, without reading the rest.
    std::string testo(MAX_SORGENTE + 1, '\0');
    DWORD letti = 0;
    ReadFile(h, testo.data(), static_cast<DWORD>(testo.size()), &letti, nullptr);
    CloseHandle(h);
    if (letti > MAX_SORGENTE) {
        fuori.problema = "il sorgente e' troppo grande (piu' di 1 MB)";
        return fuori;
    }
    HANDLE copia = CreateFileW((cartella + L"\\" + nome).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD scritti = 0;
    WriteFile(copia, testo.data(), letti, &scritti, nullptr);
    CloseHandle(copia);

    // GCC 14 fa errori, per il C, di quello che i compilatori di Dev-C++ e
    // Code::Blocks dicono con un avviso (una funzione senza la sua #include,
    // return 0 in un void main): con -fpermissive tornano avvisi, come su Linux.
    std::wstring permissivo = c.nome == "gcc" && versione_principale(c) >= 14 ? L" -fpermissive" : L"";
    double tempo = secondi_di_compilazione();
    Eseguito e = esegui(c, L"-O1 -Wall -Wextra -fdiagnostics-color=never -pipe" + permissivo + L" -o programma.exe \"" +
                               nome + L"\" -lm",
                        cartella, tempo);
    if (!e.partito) {
        fuori.problema = "il compilatore " + in_utf8(c.eseguibile) + " non parte (errore di Windows " +
                         std::to_string(e.errore) + ")";
        return fuori;
    }
    // gcc su Windows scrive gli a capo "\r\n"
    for (char b : e.uscita)
        if (b != '\r')
            fuori.messaggi += b;
    char secondi[32];
    std::snprintf(secondi, sizeof secondi, "%g", tempo);
    if (!e.in_tempo)
        fuori.problema = std::string("la compilazione non e' finita in ") + secondi + " secondi";
    fuori.eseguibile = cartella + L"\\programma.exe";
    // Success takes all three: finished in time, status 0 and the program really on disk. The
    // messages are filled in either way, because a good build can have warnings.
    fuori.riuscita =
        e.in_tempo && e.stato == 0 && GetFileAttributesW(fuori.eseguibile.c_str()) != INVALID_FILE_ATTRIBUTES;
    return fuori;
}

}  // namespace verifica
