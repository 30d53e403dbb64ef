// La console di Windows: la tabella dei caratteri, la pulizia dello schermo e
// la pausa prima di chiudere una finestra aperta con un doppio clic.
//
// Gli esercizi scrivono byte singoli pensati per la tabella Windows-1252 (la
// "e'" di five_tries e' il byte 0xE8): mentre un programma gira la console usa
// quella tabella, per l'uscita e per le risposte, e alla fine torna com'era.
#include "console_windows.h"

#if defined(_WIN32)
#include <windows.h>

#include "console.h"
#include "uscita.h"
#endif

namespace console::dettaglio {

bool pausa_prima_di_chiudere(unsigned long processi_sulla_console, bool ingresso_dalla_console,
                             bool uscita_sulla_console)
{
    return processi_sulla_console == 1 && ingresso_dalla_console && uscita_sulla_console;
}

#if defined(_WIN32)

namespace {

constexpr UINT tabella_esercizi = 1252;

bool e_console(DWORD quale)
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(quale), &modo) != 0;
}

// Le tabelle della console prima del programma; 0 se non c'e' una console.
UINT uscita_prima = 0;
UINT ingresso_prima = 0;

void rimetti_tabelle()
{
    if (uscita_prima != 0)
        SetConsoleOutputCP(uscita_prima);
    if (ingresso_prima != 0)
        SetConsoleCP(ingresso_prima);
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
        uscita_prima = GetConsoleOutputCP();
        ingresso_prima = GetConsoleCP();
        if (uscita_prima != 0)
            SetConsoleOutputCP(tabella_esercizi);
        if (ingresso_prima != 0)
            SetConsoleCP(tabella_esercizi);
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
