// L'uscita bufferizzata e la scrittura dei numeri.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "console.h"
#include "uscita.h"

namespace console::dettaglio {

namespace {

// Abbastanza grande perche' una griglia o una tabella lunga esca con poche
// scritture, abbastanza piccolo da non pesare.
char buffer[1 << 16];
std::size_t usati = 0;

// Svuota il buffer anche quando il programma finisce, su ogni strada: ritorno
// da main o std::exit.
// Il buffer e' gia' questo: stdout senza un suo buffer manda ogni blocco con una
// sola scrittura.
struct SvuotaAllaFine {
    SvuotaAllaFine() { std::setvbuf(stdout, nullptr, _IONBF, 0); }
    ~SvuotaAllaFine() { svuota_uscita(); }
} svuota_alla_fine;

// Scrive un valore secondo una conversione su una destinazione qualsiasi.
template <class Destinazione>
void metti_valore(Destinazione& d, const Conversione& c, const Valore& v)
{
    char cifre[400];  // il float piu' grande con 9 decimali sta in ~50 caratteri
    std::to_chars_result r{};
    switch (c.tipo) {
    case Tipo::intero:
        r = std::to_chars(cifre, cifre + sizeof cifre, v.intero);
        d(std::string_view(cifre, static_cast<std::size_t>(r.ptr - cifre)));
        break;
    case Tipo::decimale:
        // Il float diventa double senza perdere nulla; to_chars arrotonda poi
        // esattamente come printf.
        r = std::to_chars(cifre, cifre + sizeof cifre, static_cast<double>(v.decimale),
                          std::chars_format::fixed, c.decimali);
        d(std::string_view(cifre, static_cast<std::size_t>(r.ptr - cifre)));
        break;
    case Tipo::testo:
        d(v.testo);
        break;
    case Tipo::altro:
        d(std::string_view("%"));
        break;
    }
}

template <class Destinazione>
void formatta(Destinazione& d, std::string_view formato, Valori valori)
{
    const Valore* prossimo = valori.begin();
    std::size_t i = 0;
    while (i < formato.size()) {
        std::size_t p = formato.find('%', i);
        if (p == std::string_view::npos)
            p = formato.size();
        d(formato.substr(i, p - i));
        if (p == formato.size())
            break;
        Conversione c = leggi_conversione(formato, p);
        if (c.tipo == Tipo::altro)
            metti_valore(d, c, Valore(0));
        else
            metti_valore(d, c, *prossimo++);
        i = c.fine;
    }
}

}  // namespace

void svuota_uscita()
{
    if (usati > 0)
        std::fwrite(buffer, 1, usati, stdout);
    usati = 0;
    std::fflush(stdout);
}

void scrivi_testo(std::string_view testo)
{
    if (testo.size() > sizeof buffer - usati) {
        svuota_uscita();
        if (testo.size() > sizeof buffer) {
            std::fwrite(testo.data(), 1, testo.size(), stdout);
            return;
        }
    }
    std::memcpy(buffer + usati, testo.data(), testo.size());
    usati += testo.size();
}

void scrivi_formato(std::string_view formato, Valori valori)
{
    auto d = [](std::string_view pezzo) { scrivi_testo(pezzo); };
    formatta(d, formato, valori);
}

std::string componi(std::string_view formato, Valori valori)
{
    std::string testo;
    auto d = [&testo](std::string_view pezzo) { testo += pezzo; };
    formatta(d, formato, valori);
    return testo;
}

}  // namespace console::dettaglio

void scrivi_carattere(char c)
{
    using namespace console::dettaglio;
    if (usati == sizeof buffer)
        svuota_uscita();
    buffer[usati++] = c;
}
