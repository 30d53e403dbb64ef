#include "esecuzione.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "lanciatore.h"
#include "testi.h"

#ifndef PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE
#define PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE 0x00020016
#endif

namespace verifica {

using giudice::Fine;
using giudice::Traccia;

namespace {

constexpr std::size_t MAX_USCITA = 4u << 20;  // byte di uscita (come ./verifica)
constexpr std::size_t MAX_ERRORE = 64u << 10;  // byte di standard error tenuti
constexpr double DOPO_LA_FINE = 1.0;          // secondi per guardare chi chiede ancora dopo la fine dell'input
constexpr double AVVIO = 60;                  // secondi al piu' per far partire un programma (Wine carico)

double ora() { return static_cast<double>(GetTickCount64()) / 1000.0; }

double da_ambiente(const wchar_t* nome, double altrimenti) {
    wchar_t valore[64];
    DWORD n = GetEnvironmentVariableW(nome, valore, 64);
    if (n == 0 || n >= 64)
        return altrimenti;
    try {
        return std::stod(in_utf8(valore));
    } catch (const std::exception&) {
        return altrimenti;
    }
}

std::wstring numero(unsigned long long n) { return std::to_wstring(n); }

// I byte di un tubo con nome, raccolti da un thread: i primi `massimo`, e
// quanti in tutto.
class Raccolta {
public:
    Raccolta(std::wstring nome, std::size_t massimo) : nome_(std::move(nome)), massimo_(massimo) {
        h_ = CreateNamedPipeW(nome_.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16, 1 << 16, 0,
                              nullptr);
        if (h_ != INVALID_HANDLE_VALUE)
            t_ = std::thread([this] { raccogli(); });
    }
    ~Raccolta() { chiudi(); }
    Raccolta(const Raccolta&) = delete;
    Raccolta& operator=(const Raccolta&) = delete;

    const std::wstring& nome() const { return nome_; }
    std::size_t quanti() const { return n_; }
    std::string byte() const {
        std::lock_guard<std::mutex> l(m_);
        return dati_;
    }
    // Dopo che chi scriveva se n'e' andato: se non si era mai collegato, ci si
    // collega e si chiude, perche' il thread smetta di aspettarlo. Se qualcuno
    // tiene ancora aperto il suo capo (un processo fuori dal job), dopo
    // qualche secondo il tubo si scollega da qui: la verifica non resta appesa.
    void chiudi() {
        if (!t_.joinable())
            return;
        if (!collegato_) {
            HANDLE c = CreateFileW(nome_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (c != INVALID_HANDLE_VALUE)
                CloseHandle(c);
        }
        for (int k = 0; k < 500 && !finito_; k++)
            Sleep(10);
        if (!finito_)
            DisconnectNamedPipe(h_);
        t_.join();
        CloseHandle(h_);
    }

private:
    void raccogli() {
        ConnectNamedPipe(h_, nullptr);
        collegato_ = true;
        std::vector<char> b(1 << 16);
        DWORD letti = 0;
        while (ReadFile(h_, b.data(), static_cast<DWORD>(b.size()), &letti, nullptr) && letti > 0) {
            std::lock_guard<std::mutex> l(m_);
            dati_.append(b.data(), std::min<std::size_t>(letti, massimo_ - std::min(massimo_, dati_.size())));
            n_ += letti;
        }
        finito_ = true;
    }

    std::wstring nome_;
    std::size_t massimo_;
    HANDLE h_ = INVALID_HANDLE_VALUE;
    std::thread t_;
    mutable std::mutex m_;
    std::string dati_;
    std::atomic<std::size_t> n_{0};
    std::atomic<bool> collegato_{false};
    std::atomic<bool> finito_{false};
};

// La cartella temporanea di un caso, con i suoi file di dati; alla fine si
// cancella, senza seguire i collegamenti.
void cancella(const std::wstring& percorso) {
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW((percorso + L"\\*").c_str(), &f);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring nome = f.cFileName;
            if (nome == L"." || nome == L"..")
                continue;
            std::wstring dentro = percorso + L"\\" + nome;
            SetFileAttributesW(dentro.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(f.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                cancella(dentro);
            else if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(dentro.c_str());
            else
                DeleteFileW(dentro.c_str());
        } while (FindNextFileW(h, &f));
        FindClose(h);
    }
    RemoveDirectoryW(percorso.c_str());
}

struct Cartella {
    std::wstring percorso;
    explicit Cartella(std::wstring p) : percorso(std::move(p)) { CreateDirectoryW(percorso.c_str(), nullptr); }
    ~Cartella() {
        for (int volte = 0; volte < 20 && GetFileAttributesW(percorso.c_str()) != INVALID_FILE_ATTRIBUTES; volte++) {
            cancella(percorso);  // un processo appena fermato puo' tenere aperto un file ancora un momento
            if (GetFileAttributesW(percorso.c_str()) != INVALID_FILE_ATTRIBUTES)
                Sleep(50);
        }
    }
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;
    std::wstring file(const std::string& nome) const { return percorso + L"\\" + da_utf8(nome); }
};

void scrivi_file(const std::wstring& percorso, const std::string& contenuto) {
    HANDLE h = CreateFileW(percorso.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("non si scrive il file di dati " + in_utf8(percorso));
    DWORD scritti = 0;
    WriteFile(h, contenuto.data(), static_cast<DWORD>(contenuto.size()), &scritti, nullptr);
    CloseHandle(h);
}

// Un file che il programma doveva scrivere, senza seguire i collegamenti.
giudice::FileScritto file_scritto(const std::wstring& percorso, std::size_t massimo) {
    using Stato = giudice::FileScritto::Stato;
    giudice::FileScritto f;
    HANDLE h = CreateFileW(percorso.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return f;
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(h, &info);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        f.stato = Stato::collegamento;
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(h) != FILE_TYPE_DISK) {
        f.stato = Stato::speciale;
    } else {
        f.stato = Stato::letto;
        f.contenuto.resize(massimo);
        DWORD letti = 0;
        ReadFile(h, f.contenuto.data(), static_cast<DWORD>(massimo), &letti, nullptr);
        f.contenuto.resize(letti);
    }
    CloseHandle(h);
    return f;
}

// Lo stato di uscita come ./verifica: un'eccezione di Windows diventa il
// segnale che su Linux ha lo stesso significato.
void stato_di_uscita(DWORD codice, Traccia& t) {
    switch (codice) {
    case 0xC0000005:  // accesso a memoria non valida
    case 0xC00000FD:  // pila esaurita (una ricorsione senza fine)
        t.segnale = "SIGSEGV";
        return;
    case 0xC0000094:  // divisione intera per zero
    case 0xC0000095:  // overflow di una divisione intera
        t.segnale = "SIGFPE";
        return;
    case 0xC000001D:  // istruzione non valida
        t.segnale = "SIGILL";
        return;
    case 0xC0000409:  // __fastfail, l'abort() della libreria C recente
        t.segnale = "SIGABRT";
        return;
    default:
        break;
    }
    // abort() di msvcrt termina con 3, e lo dice su standard error
    if (codice == 3 && (t.errore.find("abnormal program termination") != std::string::npos ||
                        t.errore.find("terminate called") != std::string::npos)) {
        t.segnale = "SIGABRT";
        return;
    }
    t.stato = static_cast<int>(codice);
}

// Che cosa c'e' nel job: il tempo di CPU dei suoi thread (sotto Wine il tempo
// di un processo e il conto del job restano a zero), la memoria del processo
// piu' grande, quanti processi, e se uno e' cmd.exe (system("pause")).
struct NelLavoro {
    double cpu = 0;
    SIZE_T memoria = 0;
    int processi = 0;
    bool cmd = false;
};

NelLavoro guarda(HANDLE lavoro, DWORD programma) {
    NelLavoro g;
    HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
    if (foto == INVALID_HANDLE_VALUE)
        return g;
    std::vector<DWORD> dentro;
    PROCESSENTRY32W p{};
    p.dwSize = sizeof p;
    for (BOOL c = Process32FirstW(foto, &p); c; c = Process32NextW(foto, &p)) {
        HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, p.th32ProcessID);
        if (h == nullptr)
            continue;
        BOOL nel = FALSE;
        if (IsProcessInJob(h, lavoro, &nel) && nel && WaitForSingleObject(h, 0) == WAIT_TIMEOUT) {
            dentro.push_back(p.th32ProcessID);
            g.processi++;
            PROCESS_MEMORY_COUNTERS m{};
            if (GetProcessMemoryInfo(h, &m, sizeof m))
                g.memoria = std::max({g.memoria, m.PagefileUsage, m.WorkingSetSize});
            g.cmd = g.cmd || (p.th32ProcessID != programma && lstrcmpiW(p.szExeFile, L"cmd.exe") == 0);
        }
        CloseHandle(h);
    }
    THREADENTRY32 t{};
    t.dwSize = sizeof t;
    ULONGLONG cento_ns = 0;
    for (BOOL c = Thread32First(foto, &t); c; c = Thread32Next(foto, &t)) {
        if (std::find(dentro.begin(), dentro.end(), t.th32OwnerProcessID) == dentro.end())
            continue;
        HANDLE h = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, t.th32ThreadID);
        FILETIME a, b, k, u;
        if (h != nullptr && GetThreadTimes(h, &a, &b, &k, &u))
            cento_ns += (ULARGE_INTEGER{{k.dwLowDateTime, k.dwHighDateTime}}.QuadPart +
                         ULARGE_INTEGER{{u.dwLowDateTime, u.dwHighDateTime}}.QuadPart);
        if (h != nullptr)
            CloseHandle(h);
    }
    CloseHandle(foto);
    g.cpu = static_cast<double>(cento_ns) / 1e7;
    return g;
}

// Il job di un caso, con i limiti (Windows li fa rispettare da se', Wine no:
// li controlla anche il ciclo qui sotto) e la porta dei suoi messaggi.
HANDLE nuovo_lavoro(const std::wstring& nome, HANDLE porta, const giudice::Limiti& l) {
    HANDLE j = CreateJobObjectW(nullptr, nome.c_str());
    if (j == nullptr)
        throw std::runtime_error("non si crea il job di un caso (errore " + std::to_string(GetLastError()) + ")");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION li{};
    li.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                          JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                                          JOB_OBJECT_LIMIT_ACTIVE_PROCESS | JOB_OBJECT_LIMIT_PROCESS_MEMORY |
                                          JOB_OBJECT_LIMIT_PROCESS_TIME;
    li.BasicLimitInformation.ActiveProcessLimit = static_cast<DWORD>(l.processi);
    li.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = static_cast<LONGLONG>(l.cpu * 1e7);
    li.ProcessMemoryLimit = static_cast<SIZE_T>(l.memoria);
    SetInformationJobObject(j, JobObjectExtendedLimitInformation, &li, sizeof li);
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT cp{j, porta};
    SetInformationJobObject(j, JobObjectAssociateCompletionPortInformation, &cp, sizeof cp);
    return j;
}

// L'ambiente dei programmi: quello di verifica.exe, con una cartella in testa al PATH.
std::wstring ambiente(const std::wstring& in_testa) {
    std::wstring blocco;
    wchar_t* tutto = GetEnvironmentStringsW();
    std::wstring path = in_testa;
    for (const wchar_t* v = tutto; *v; v += wcslen(v) + 1) {
        std::wstring voce = v;
        if (voce.size() > 5 && _wcsnicmp(voce.c_str(), L"PATH=", 5) == 0) {
            path += (path.empty() ? L"" : L";") + voce.substr(5);
            continue;
        }
        blocco += voce + L'\0';
    }
    FreeEnvironmentStringsW(tutto);
    return blocco + L"PATH=" + path + L'\0' + L'\0';
}

// La console virtuale: CreatePseudoConsole c'e' da Windows 10 1809.
using Hpcon = void*;
using CreaConsole = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, Hpcon*);
using ChiudiConsole = void(WINAPI*)(Hpcon);

template <typename F>
F funzione(const wchar_t* dll, const char* nome) {
    HMODULE m = GetModuleHandleW(dll);
    return m == nullptr ? nullptr : reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, nome)));
}

std::wstring questo_eseguibile() {
    std::wstring p(32768, L'\0');
    p.resize(GetModuleFileNameW(nullptr, p.data(), static_cast<DWORD>(p.size())));
    return p;
}

// Sotto Wine il primo uso di user32 in un processo avvia explorer.exe come suo
// figlio: succede qui, prima di ogni job, e non in un caso.
void prima_il_desktop() {
    static bool fatto = false;
    if (fatto)
        return;
    fatto = true;
    HMODULE u = LoadLibraryW(L"user32.dll");
    using Desktop = HWND(WINAPI*)();
    if (auto f = u == nullptr ? nullptr
                              : reinterpret_cast<Desktop>(reinterpret_cast<void*>(GetProcAddress(u, "GetDesktopWindow"))))
        f();
}

std::atomic<unsigned> esecutori{0};

}  // namespace

giudice::Limiti limiti() {
    giudice::Limiti l;
    l.attesa = da_ambiente(L"VERIFICA_ATTESA", l.attesa);
    l.durata = da_ambiente(L"VERIFICA_DURATA", l.durata);
    return l;
}

struct Esecutore::Dentro {
    std::wstring programma, ambiente, base;
    giudice::Limiti limiti = verifica::limiti();
    unsigned casi = 0;
    HANDLE porta = nullptr;
    // la console virtuale e il lanciatore (se ci sono)
    Hpcon console = nullptr;
    ChiudiConsole chiudi_console = nullptr;
    HANDLE tubo = INVALID_HANDLE_VALUE, lanciatore = nullptr, tasti = nullptr;
    std::thread schermo;  // svuota quello che la console virtuale mostra: non serve, ma se si riempie si ferma
    std::string arrivato;

    void di(const std::string& messaggio) {
        std::string riga = messaggio + "\n";
        DWORD scritti = 0;
        WriteFile(tubo, riga.data(), static_cast<DWORD>(riga.size()), &scritti, nullptr);
    }

    // Una riga dal lanciatore, se ce n'e' una intera; il lanciatore che non
    // c'e' piu' e' un guasto.
    std::optional<std::string> riga() {
        std::size_t a_capo = arrivato.find('\n');
        if (a_capo == std::string::npos) {
            DWORD disponibili = 0;
            if (!PeekNamedPipe(tubo, nullptr, 0, nullptr, &disponibili, nullptr))
                throw std::runtime_error("il lanciatore dei programmi si e' fermato");
            if (disponibili > 0) {
                std::string b(disponibili, '\0');
                DWORD letti = 0;
                ReadFile(tubo, b.data(), disponibili, &letti, nullptr);
                arrivato.append(b.data(), letti);
            }
            a_capo = arrivato.find('\n');
            if (a_capo == std::string::npos)
                return std::nullopt;
        }
        std::string r = arrivato.substr(0, a_capo);
        arrivato.erase(0, a_capo + 1);
        return r;
    }

    std::string aspetta_riga(double secondi) {
        for (double fine = ora() + secondi; ora() < fine; Sleep(2))
            if (auto r = riga())
                return *r;
        throw std::runtime_error("il lanciatore dei programmi non risponde");
    }

    bool avvia_la_console() {
        auto crea = funzione<CreaConsole>(L"kernel32.dll", "CreatePseudoConsole");
        chiudi_console = funzione<ChiudiConsole>(L"kernel32.dll", "ClosePseudoConsole");
        if (crea == nullptr || chiudi_console == nullptr || GetEnvironmentVariableW(L"VERIFICA_SENZA_CONSOLE", nullptr, 0) > 0)
            return false;
        HANDLE entrata = nullptr, uscita = nullptr, vista = nullptr;
        if (!CreatePipe(&entrata, &tasti, nullptr, 0))
            return false;
        if (!CreatePipe(&vista, &uscita, nullptr, 0) || crea(COORD{80, 25}, entrata, uscita, 0, &console) != S_OK) {
            console = nullptr;
            return false;
        }
        CloseHandle(entrata);
        CloseHandle(uscita);
        schermo = std::thread([vista] {
            char b[4096];
            DWORD letti = 0;
            while (ReadFile(vista, b, sizeof b, &letti, nullptr) && letti > 0) {
            }
            CloseHandle(vista);
        });
        std::wstring nome = L"\\\\.\\pipe\\" + base + L"-lanciatore";
        tubo = CreateNamedPipeW(nome.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        if (tubo == INVALID_HANDLE_VALUE)
            throw std::runtime_error("non si crea il tubo del lanciatore");
        SIZE_T grande = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &grande);
        std::vector<char> attributi(grande);
        auto lista = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributi.data());
        InitializeProcThreadAttributeList(lista, 1, 0, &grande);
        UpdateProcThreadAttribute(lista, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console, nullptr,
                                  nullptr);
        STARTUPINFOEXW si{};
        si.StartupInfo.cb = sizeof si;
        si.lpAttributeList = lista;
        std::wstring comando = L"\"" + questo_eseguibile() + L"\" --lanciatore " + nome;
        std::wstring env = ambiente;
        // le maniglie standard di verifica.exe non vanno al lanciatore: la sua console e' quella virtuale
        HANDLE standard[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                              GetStdHandle(STD_ERROR_HANDLE)};
        SetStdHandle(STD_INPUT_HANDLE, nullptr);
        SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
        SetStdHandle(STD_ERROR_HANDLE, nullptr);
        PROCESS_INFORMATION pi{};
        DWORD perche = con_riprova([&]() -> DWORD {
            std::wstring riga = comando;  // CreateProcessW puo' scriverci dentro
            return CreateProcessW(nullptr, riga.data(), nullptr, nullptr, FALSE,
                                  EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT, env.data(), nullptr,
                                  &si.StartupInfo, &pi)
                       ? 0
                       : errore_di_windows();
        });
        SetStdHandle(STD_INPUT_HANDLE, standard[0]);
        SetStdHandle(STD_OUTPUT_HANDLE, standard[1]);
        SetStdHandle(STD_ERROR_HANDLE, standard[2]);
        DeleteProcThreadAttributeList(lista);
        if (perche != 0)
            throw std::runtime_error("il lanciatore dei programmi non parte (errore " + std::to_string(perche) + ")");
        CloseHandle(pi.hThread);
        lanciatore = pi.hProcess;
        // il lanciatore si collega al tubo; se si ferma prima, ci si collega da qui perche' l'attesa finisca
        std::atomic<bool> collegato{false};
        std::thread attesa([&] {
            ConnectNamedPipe(tubo, nullptr);
            collegato = true;
        });
        for (double fine = ora() + AVVIO; !collegato && ora() < fine;)
            if (WaitForSingleObject(lanciatore, 5) == WAIT_OBJECT_0)
                break;
        if (!collegato) {
            HANDLE c = CreateFileW(nome.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            attesa.join();
            if (c != INVALID_HANDLE_VALUE)
                CloseHandle(c);
            throw std::runtime_error("il lanciatore dei programmi non si collega");
        }
        attesa.join();
        return true;
    }

    ~Dentro() {
        if (tubo != INVALID_HANDLE_VALUE)
            CloseHandle(tubo);  // il lanciatore legge la fine e se ne va
        if (lanciatore != nullptr) {
            if (WaitForSingleObject(lanciatore, 2000) != WAIT_OBJECT_0)
                TerminateProcess(lanciatore, 1);
            CloseHandle(lanciatore);
        }
        if (console != nullptr)
            chiudi_console(console);
        if (tasti != nullptr)
            CloseHandle(tasti);
        if (schermo.joinable())
            schermo.detach();
        if (porta != nullptr)
            CloseHandle(porta);
    }
};

Esecutore::Esecutore(const std::wstring& programma, const std::wstring& cartella_in_testa) : d(new Dentro) {
    prima_il_desktop();
    d->programma = programma;
    d->ambiente = ambiente(cartella_in_testa);
    d->base = L"verifica-" + numero(GetCurrentProcessId()) + L"-" + numero(++esecutori);
    d->porta = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    d->avvia_la_console();
}

Esecutore::~Esecutore() = default;

bool Esecutore::console_virtuale() const { return d->console != nullptr; }

Traccia Esecutore::esegui(const giudice::Caso& caso) {
    Dentro& x = *d;
    const giudice::Limiti& l = x.limiti;
    std::wstring nome = x.base + L"-" + numero(++x.casi);
    wchar_t temporanea[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temporanea);
    Cartella cartella(std::wstring(temporanea) + nome);
    for (const auto& [file, contenuto] : caso.file)
        scrivi_file(cartella.file(file), contenuto);
    for (const std::string& c : caso.cartelle)
        CreateDirectoryW(cartella.file(c).c_str(), nullptr);

    std::wstring nome_lavoro = L"Local\\" + nome;
    HANDLE lavoro = nuovo_lavoro(nome_lavoro, x.porta, l);
    Raccolta uscita(L"\\\\.\\pipe\\" + nome + L"-uscita", MAX_USCITA + 1);
    Raccolta errore(L"\\\\.\\pipe\\" + nome + L"-errore", MAX_ERRORE);
    std::vector<std::string> risposte = caso.risposte();
    Traccia t;
    t.attese_esatte = false;  // l'uscita passa da un tubo, con il buffer della libreria C
    std::wstring comando = L"\"" + x.programma + L"\"";
    HANDLE processo = nullptr;
    DWORD pid = 0;
    std::thread risposte_tutte;
    if (x.console) {
        x.di("C " + in_utf8(uscita.nome()) + "\t" + in_utf8(errore.nome()) + "\t" + in_utf8(nome_lavoro) + "\t" +
             in_utf8(cartella.percorso) + "\t" + in_utf8(comando));
        std::string r = x.aspetta_riga(AVVIO);
        if (r.rfind("S ", 0) != 0) {
            CloseHandle(lavoro);
            throw NonParte("errore di Windows " + r.substr(std::min<std::size_t>(2, r.size())));
        }
        pid = static_cast<DWORD>(std::stoul(r.substr(2)));
        processo = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    } else {
        // senza la console virtuale: le risposte tutte insieme da un tubo, poi la fine dell'input
        SECURITY_ATTRIBUTES eredita{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE leggi = nullptr, scrivi_qui = nullptr;
        CreatePipe(&leggi, &scrivi_qui, &eredita, 0);
        SetHandleInformation(scrivi_qui, HANDLE_FLAG_INHERIT, 0);
        HANDLE out = CreateFileW(uscita.nome().c_str(), GENERIC_WRITE, 0, &eredita, OPEN_EXISTING, 0, nullptr);
        HANDLE err = CreateFileW(errore.nome().c_str(), GENERIC_WRITE, 0, &eredita, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = leggi;
        si.hStdOutput = out;
        si.hStdError = err;
        PROCESS_INFORMATION pi{};
        std::wstring env = x.ambiente;
        DWORD perche = avvia_nel_lavoro(comando, cartella.percorso, si, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                                        &env, lavoro, pi);
        for (HANDLE h : {leggi, out, err})
            CloseHandle(h);
        if (perche != 0) {
            CloseHandle(scrivi_qui);
            CloseHandle(lavoro);
            throw NonParte("errore di Windows " + std::to_string(perche));
        }
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        processo = pi.hProcess;
        pid = pi.dwProcessId;
        std::string tutte;
        for (const std::string& r : risposte)
            tutte += r;
        risposte_tutte = std::thread([scrivi_qui, tutte] {
            DWORD scritti = 0;
            WriteFile(scrivi_qui, tutte.data(), static_cast<DWORD>(tutte.size()), &scritti, nullptr);
            CloseHandle(scrivi_qui);
        });
    }

    double inizio = ora(), novita = inizio, fine_caso = inizio + l.durata, sguardo = 0, dopo_la_fine = -1;
    double cpu = 0, cpu_allora = 0;
    std::size_t visti = 0, limite_uscita = MAX_USCITA;
    std::optional<Fine> fine;
    bool finito = false, tempo_di_cpu = false;
    DWORD stato = 0, eventi = 0;
    auto rispondi = [&]() {  // a un'attesa: una risposta, un tasto, la fine dell'input o niente
        novita = ora();
        cpu_allora = cpu;
        if (guarda(lavoro, pid).cmd) {  // system("pause"): un tasto, e non e' una risposta
            x.di("T");
            t.pause++;
            return;
        }
        t.attese.push_back(uscita.quanti());
        if (dopo_la_fine >= 0) {
            x.di("N");
            fine = Fine::aspetta;
        } else if (t.attese.size() > risposte.size()) {
            // chiede ancora: la fine dell'input (Ctrl+Z e Invio), come Ctrl-D su Linux, e si guarda
            // ancora un poco che cosa scrive, finche' finisce o chiede di nuovo
            x.di("Z");
            dopo_la_fine = std::min(fine_caso, novita + DOPO_LA_FINE);
            limite_uscita = uscita.quanti() + (64u << 10);
        } else {
            x.di("A " + esadecimale(risposte[t.attese.size() - 1]));
        }
    };
    while (!finito && !fine && !tempo_di_cpu) {
        if (x.console) {
            while (auto r = x.riga()) {
                if (r->rfind("X ", 0) == 0) {
                    std::size_t spazio = r->find(' ', 2);
                    stato = static_cast<DWORD>(std::stoul(r->substr(2)));
                    eventi = spazio == std::string::npos ? 0 : static_cast<DWORD>(std::stoul(r->substr(spazio + 1)));
                    finito = true;
                    break;
                }
                if (*r == "W")
                    rispondi();
                if (fine)
                    break;
            }
        } else if (WaitForSingleObject(processo, 0) == WAIT_OBJECT_0) {
            GetExitCodeProcess(processo, &stato);
            finito = true;
        }
        if (finito || fine)
            break;
        double adesso = ora();
        if (uscita.quanti() != visti) {
            visti = uscita.quanti();
            novita = adesso;
            cpu_allora = cpu;
        }
        if (adesso - sguardo >= 0.1) {
            sguardo = adesso;
            NelLavoro g = guarda(lavoro, pid);
            cpu = std::max(cpu, g.cpu);
            DWORD messaggio = 0;
            ULONG_PTR chiave = 0;
            LPOVERLAPPED dato = nullptr;
            bool troppa_memoria = false;
            while (GetQueuedCompletionStatus(x.porta, &messaggio, &chiave, &dato, 0)) {
                if (reinterpret_cast<HANDLE>(chiave) != lavoro)
                    continue;
                tempo_di_cpu = tempo_di_cpu || messaggio == JOB_OBJECT_MSG_END_OF_PROCESS_TIME;
                // Windows rifiuta l'allocazione oltre il limite e lo dice qui; Wine
                // no: per lui conta la memoria usata, che si guarda qui sotto
                troppa_memoria = troppa_memoria || messaggio == JOB_OBJECT_MSG_PROCESS_MEMORY_LIMIT;
            }
            if (troppa_memoria || g.memoria > static_cast<SIZE_T>(l.memoria))
                fine = Fine::memoria;
            else if (g.processi > l.processi)
                fine = Fine::processi;
            else if (cpu >= l.cpu)
                tempo_di_cpu = true;
        }
        if (fine || tempo_di_cpu)
            break;
        if (dopo_la_fine >= 0) {
            if (adesso >= dopo_la_fine || uscita.quanti() > limite_uscita)
                fine = Fine::aspetta;
        } else if (uscita.quanti() > MAX_USCITA) {
            fine = Fine::troppo;
        } else if (adesso - novita >= l.attesa) {
            fine = cpu - cpu_allora > (adesso - novita) / 4 ? Fine::ciclo : Fine::pausa;
        } else if (adesso >= fine_caso) {
            fine = Fine::lento;
        }
        Sleep(2);
    }
    if (dopo_la_fine >= 0)
        fine = Fine::aspetta;  // come su Linux: dopo la fine dell'input la traccia dice che aspettava
    // ogni processo del caso si ferma, anche quelli che il programma ha lasciato in vita
    TerminateJobObject(lavoro, 1);
    bool vivo = !finito;
    if (x.console) {
        for (double limite = ora() + AVVIO; !finito && ora() < limite; Sleep(2))
            while (auto r = x.riga()) {
                if (*r == "W")
                    x.di("N");
                if (r->rfind("X ", 0) == 0) {
                    finito = true;
                    break;
                }
            }
    } else {
        WaitForSingleObject(processo, 5000);
    }
    if (risposte_tutte.joinable())
        risposte_tutte.join();
    uscita.chiudi();
    errore.chiudi();
    t.uscita = uscita.byte();
    t.errore = errore.byte();
    t.cpu = cpu;
    if (tempo_di_cpu) {  // come il limite di CPU di Linux: SIGKILL, dopo il tempo di CPU
        t.segnale = "SIGKILL";
        t.cpu = std::max(cpu, l.cpu);
    } else if (vivo) {
        t.fermato = true;
        t.fine = fine.value_or(Fine::lento);
    } else {
        t.fine = fine.value_or(Fine::finito);
        stato_di_uscita(stato, t);
        t.non_letto = eventi / 2;  // un tasto e' due eventi, giu' e su
    }
    for (const auto& [file, atteso] : caso.scritti)
        t.scritti[file] = file_scritto(cartella.file(file), atteso.size() + 1);
    if (processo != nullptr)
        CloseHandle(processo);
    CloseHandle(lavoro);
    return t;
}

}  // namespace verifica
