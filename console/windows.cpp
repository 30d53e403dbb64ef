// La console di Windows: la tabella dei caratteri, la pulizia dello schermo e
// la pausa prima di chiudere una finestra aperta con un doppio clic.
//
// Gli esercizi scrivono byte singoli pensati per la tabella Windows-1252 (la
// "e'" di five_tries e' il byte 0xE8): mentre un programma gira la console usa
// quella tabella, per l'uscita e per le risposte, e alla fine torna com'era.
#include "console_windows.h"

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>

#include <string>
#include <vector>

#include "console.h"
#endif

namespace console::dettaglio {

bool pausa_prima_di_chiudere(unsigned long processi_sulla_console, bool ingresso_dalla_console,
                             bool uscita_sulla_console)
{
    return processi_sulla_console == 1 && ingresso_dalla_console && uscita_sulla_console;
}

#if !defined(_WIN32)

void finisci_in_silenzio()
{
    std::_Exit(0);
}

#else

namespace {

constexpr UINT tabella_esercizi = 1252;

bool e_console(DWORD quale)
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(quale), &modo) != 0;
}

// Piu' programmi nostri possono stare insieme sulla stessa console (una pipe
// "a.exe | b.exe", o "start /b"): la console deve tornare alle tabelle che
// aveva prima del primo, non a quelle che ognuno ha trovato partendo (per il
// secondo, la 1252 messa dal primo). Ogni programma che cambia le tabelle
// lascia scritte quelle "di prima" in un piccolo oggetto con nome, uno per
// processo: chi parte dopo le prende da li' invece di guardare la console, e
// alla fine le rimette solo l'ultimo dei nostri che se ne va. L'avvio e la
// fine di tutti passano uno alla volta da un mutex con nome.
struct Tabelle {
    UINT uscita;
    UINT ingresso;
};

std::wstring nome_per(DWORD processo)
{
    return L"Local\\esercizi-sui-cicli-tabelle-" + std::to_wstring(processo);
}

// I processi attaccati alla console, questo compreso.
std::vector<DWORD> processi_sulla_console()
{
    std::vector<DWORD> elenco(16);
    for (;;) {
        DWORD n = GetConsoleProcessList(elenco.data(), static_cast<DWORD>(elenco.size()));
        if (n <= elenco.size()) {
            elenco.resize(n);
            return elenco;
        }
        elenco.resize(n + 8);  // ne sono arrivati altri: di nuovo, con piu' posto
    }
}

// Le tabelle di prima lasciate da un altro dei nostri programmi su questa
// console; falso se non ce n'e' nessuno.
bool tabelle_di_un_altro(Tabelle& prima)
{
    for (DWORD processo : processi_sulla_console()) {
        if (processo == GetCurrentProcessId())
            continue;
        HANDLE h = OpenFileMappingW(FILE_MAP_READ, FALSE, nome_per(processo).c_str());
        if (h == nullptr)
            continue;
        const void* vista = MapViewOfFile(h, FILE_MAP_READ, 0, 0, sizeof(Tabelle));
        if (vista != nullptr) {
            CopyMemory(&prima, vista, sizeof prima);
            UnmapViewOfFile(vista);
        }
        CloseHandle(h);
        if (vista != nullptr)
            return true;
    }
    return false;
}

HANDLE mutex_tabelle = nullptr;
HANDLE tabelle_lasciate = nullptr;  // l'oggetto di questo programma, finche' c'e'
Tabelle prima{0, 0};
LONG tabelle_rimesse = 0;  // 1 quando la fine e' gia' stata fatta

struct UnoAllaVolta {
    UnoAllaVolta() { WaitForSingleObject(mutex_tabelle, INFINITE); }
    ~UnoAllaVolta() { ReleaseMutex(mutex_tabelle); }
    UnoAllaVolta(const UnoAllaVolta&) = delete;
    UnoAllaVolta& operator=(const UnoAllaVolta&) = delete;
};

void metti_tabelle()
{
    // Con ingresso e uscita tutti e due rediretti (una pipe, un file) la
    // console non vede nulla di questo programma: resta com'e'.
    if (!e_console(STD_INPUT_HANDLE) && !e_console(STD_OUTPUT_HANDLE))
        return;
    mutex_tabelle = CreateMutexW(nullptr, FALSE, L"Local\\esercizi-sui-cicli-tabelle");
    if (mutex_tabelle == nullptr)
        return;
    UnoAllaVolta uno;
    if (!tabelle_di_un_altro(prima))
        prima = {GetConsoleOutputCP(), GetConsoleCP()};
    tabelle_lasciate = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Tabelle),
                                          nome_per(GetCurrentProcessId()).c_str());
    if (tabelle_lasciate != nullptr) {
        void* vista = MapViewOfFile(tabelle_lasciate, FILE_MAP_WRITE, 0, 0, sizeof(Tabelle));
        if (vista != nullptr) {
            CopyMemory(vista, &prima, sizeof prima);
            UnmapViewOfFile(vista);
        }
    }
    if (prima.uscita != 0)
        SetConsoleOutputCP(tabella_esercizi);
    if (prima.ingresso != 0)
        SetConsoleCP(tabella_esercizi);
}

// Una volta sola, anche se la chiedono insieme la fine del programma e Ctrl+C.
void rimetti_tabelle()
{
    if (mutex_tabelle == nullptr || InterlockedExchange(&tabelle_rimesse, 1) != 0)
        return;
    UnoAllaVolta uno;
    CloseHandle(tabelle_lasciate);  // da qui in poi chi guarda non ci trova piu'
    tabelle_lasciate = nullptr;
    Tabelle altre;
    if (tabelle_di_un_altro(altre))
        return;  // uno dei nostri e' ancora qui: le rimettera' lui
    if (prima.uscita != 0)
        SetConsoleOutputCP(prima.uscita);
    if (prima.ingresso != 0)
        SetConsoleCP(prima.ingresso);
}

// Ctrl+C o la finestra chiusa fermano il programma senza passare dalla fine
// normale: anche allora la console torna com'era. FALSE lascia fare a Windows
// quello che fa di solito (terminare il programma).
BOOL WINAPI alla_interruzione(DWORD)
{
    rimetti_tabelle();
    return FALSE;
}

// Aspetta un Invio nuovo: quello che era gia' stato battuto prima non conta.
void aspetta_invio()
{
    HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(ingresso);
    char riga[64];
    DWORD letti = 0;
    while (ReadFile(ingresso, riga, sizeof riga, &letti, nullptr) && letti > 0) {
        for (DWORD i = 0; i < letti; ++i)
            if (riga[i] == '\n')
                return;
    }
}

struct ConsoleDiWindows {
    bool pausa = false;

    ConsoleDiWindows()
    {
        metti_tabelle();
        SetConsoleCtrlHandler(alla_interruzione, TRUE);

        DWORD elenco[2];
        DWORD processi = GetConsoleProcessList(elenco, 2);
        pausa = pausa_prima_di_chiudere(processi, e_console(STD_INPUT_HANDLE),
                                        e_console(STD_OUTPUT_HANDLE));
    }

    // Alla fine, su ogni strada (ritorno da main o std::exit): prima tutto
    // quello che il programma ha scritto, poi l'eventuale pausa, e le tabelle
    // tornano com'erano solo dopo, perche' anche quei byte vanno mostrati con
    // la tabella giusta.
    ~ConsoleDiWindows()
    {
        svuota_uscita();
        if (pausa) {
            scrivi_testo("\n\nPremi Invio per chiudere");
            svuota_uscita();
            aspetta_invio();
        }
        rimetti_tabelle();
    }
} console_di_windows;

// Lo schermo intero, comprese le righe scorse in su: spazi con i colori
// attuali e il cursore in alto a sinistra, come fa "cls".
void riempi_di_spazi(HANDLE uscita)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(uscita, &info))
        return;
    DWORD celle = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    COORD origine = {0, 0};
    DWORD fatte = 0;
    FillConsoleOutputCharacterA(uscita, ' ', celle, origine, &fatte);
    FillConsoleOutputAttribute(uscita, info.wAttributes, celle, origine, &fatte);
    SetConsoleCursorPosition(uscita, origine);
}

}  // namespace

void finisci_in_silenzio()
{
    rimetti_tabelle();
    std::_Exit(0);
}

void pulisci_console_windows()
{
    HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD modo = 0;
    if (!GetConsoleMode(uscita, &modo))
        return;  // una pipe o un file: nulla da pulire
    svuota_uscita();
    // Le console recenti (e Windows Terminal, che tiene le righe scorse per
    // conto suo) capiscono le sequenze dei terminali, se si accendono; le altre
    // si puliscono cella per cella.
    if (SetConsoleMode(uscita, modo | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        scrivi_testo("\x1b[H\x1b[2J\x1b[3J");
        svuota_uscita();
        SetConsoleMode(uscita, modo);
    } else {
        riempi_di_spazi(uscita);
    }
}

#endif

}  // namespace console::dettaglio
