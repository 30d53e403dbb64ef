// Le risposte da tastiera, i conti controllati e la pulizia dello schermo.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console.h"
#include "console_windows.h"

#if defined(_WIN32)
#include <io.h>
#define CONSOLE_POSIX 0
#else
#include <unistd.h>
#define CONSOLE_POSIX 1
#endif

namespace console::dettaglio {

namespace {

#if !CONSOLE_POSIX
constexpr std::size_t pezzo_dalla_console = 4096;
#endif

// Prende dallo standard input quello che c'e' gia' (al terminale: la riga
// appena battuta) senza aspettare che il blocco sia pieno. Prima di mettersi in
// attesa svuota l'uscita, cosi' la domanda e' sullo schermo.
std::size_t leggi_tastiera(char* dove, std::size_t quanti)
{
    svuota_uscita();
#if CONSOLE_POSIX
    for (;;) {
        ssize_t letti = ::read(0, dove, quanti);
        if (letti >= 0)
            return static_cast<std::size_t>(letti);
        if (errno != EINTR)
            return 0;  // un errore di lettura vale come fine dell'input
    }
#else
    // In modo testo: CRLF diventa '\n', e Ctrl+Z all'inizio di una riga vale
    // come fine dell'input. Dalla console a pezzi piccoli: prima di Windows 8
    // una lettura piu' grande del buffer che la console divide con il
    // programma (64 KB, meno in pratica) fallisce, e varrebbe come fine
    // dell'input alla prima domanda. Una pipe o un file si leggono interi.
    static const bool dalla_console = ::_isatty(0) != 0;
    if (dalla_console && quanti > pezzo_dalla_console)
        quanti = pezzo_dalla_console;
    int letti = ::_read(0, dove, static_cast<unsigned>(quanti));
    return letti > 0 ? static_cast<std::size_t>(letti) : 0;
#endif
}

class Tastiera final : public Sorgente {
    std::size_t riempi(char* dove, std::size_t quanti) override { return leggi_tastiera(dove, quanti); }
};

Sorgente& tastiera()
{
    static Tastiera s;
    return s;
}

[[noreturn]] void termina(std::string_view avviso)
{
    scrivi_testo(avviso);
    svuota_uscita();
    std::exit(0);
}

// Dopo una risposta non valida: via il resto della riga, un avviso, e di nuovo
// la domanda, su una riga sua.
void riproponi(std::string_view avviso, std::string_view domanda)
{
    Sorgente& s = tastiera();
    for (int c; (c = s.guarda()) != -1;) {
        s.avanza();
        if (c == '\n')
            break;
    }
    scrivi_testo(avviso);
    if (domanda.empty() || domanda.front() != '\n')
        scrivi_testo("\n");
    scrivi_testo(domanda);
}

template <class T, class Leggi>
T chiedi(std::string_view domanda, Leggi leggi)
{
    scrivi_testo(domanda);
    for (;;) {
        T valore{};
        switch (leggi(tastiera(), valore)) {
        case Esito::valore:
            return valore;
        case Esito::fine_input:
            termina("\nInput terminato");
        case Esito::non_numero:
            riproponi("\nRisposta non valida, riprova", domanda);
            break;
        case Esito::fuori_intervallo:
            riproponi("\nNumero fuori intervallo, riprova", domanda);
            break;
        }
    }
}

}  // namespace

int chiedi_intero(std::string_view domanda)
{
    return chiedi<int>(domanda, [](Sorgente& s, int& v) { return leggi_intero(s, v); });
}

float chiedi_decimale(std::string_view domanda)
{
    return chiedi<float>(domanda, [](Sorgente& s, float& v) { return leggi_decimale(s, v); });
}

std::string chiedi_parola(std::string_view domanda)
{
    scrivi_testo(domanda);
    Sorgente& s = tastiera();
    if (!salta_spazi(s))
        termina("\nInput terminato");
    std::string parola;
    for (int c; (c = s.guarda()) != -1 && !spazio(c); s.avanza())
        parola += static_cast<char>(c);
    return parola;
}

}  // namespace console::dettaglio

void console::dettaglio::intero_troppo_grande()
{
    termina("\nRisultato troppo grande per un numero intero");
}

float somma_decimale(float a, float b)
{
    float r = a + b;
    if (!std::isfinite(r))
        console::dettaglio::termina("\nRisultato troppo grande per un numero decimale");
    return r;
}

void pulisci_schermo()
{
#if CONSOLE_POSIX
    if (!::isatty(1))
        return;
    // Cursore in alto a sinistra, schermo pulito, righe scorse cancellate.
    console::dettaglio::scrivi_testo("\x1b[H\x1b[2J\x1b[3J");
    console::dettaglio::svuota_uscita();
#else
    console::dettaglio::pulisci_console_windows();
#endif
}
