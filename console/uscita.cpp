// L'uscita bufferizzata e la scrittura dei numeri.
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console.h"
#include "console_windows.h"

namespace console::dettaglio {

namespace {

// Svuota il buffer anche quando il programma finisce, su ogni strada: ritorno
// da main o std::exit.
// Il buffer e' gia' questo: stdout senza un suo buffer manda ogni blocco con una
// sola scrittura.
struct SvuotaAllaFine {
    SvuotaAllaFine()
    {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
#if defined(SIGPIPE)
        // Una scrittura su una pipe chiusa ("star_grid | head") non deve
        // uccidere il programma: la vede scrivi_davvero, che lo fa finire.
        std::signal(SIGPIPE, SIG_IGN);
#endif
    }
    ~SvuotaAllaFine() { svuota_uscita(); }
} svuota_alla_fine;

// Scrive sullo standard output. Se la scrittura non riesce chi leggeva non c'e'
// piu' (la pipe e' stata chiusa, come da "head", o la console non c'e' piu'):
// non resta nessuno a cui scrivere, e il programma finisce li', in silenzio e
// con stato 0 come sempre.
void scrivi_davvero(const char* dati, std::size_t quanti)
{
    if (std::fwrite(dati, 1, quanti, stdout) != quanti)
        finisci_in_silenzio();
}

// Lo spazio che basta a un numero scritto: un long long ha al piu' 20
// caratteri, il float piu' grande con 9 decimali ne ha 50.
constexpr std::size_t spazio_numero = 64;

constexpr char coppie[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Le cifre di v < 10000, senza zeri davanti.
char* fino_a_4_cifre(char* dove, std::uint32_t v)
{
    if (v < 100) {
        if (v < 10) {
            *dove = static_cast<char>('0' + v);
            return dove + 1;
        }
        std::memcpy(dove, coppie + 2 * v, 2);
        return dove + 2;
    }
    if (v < 1000) {
        *dove = static_cast<char>('0' + v / 100);
        std::memcpy(dove + 1, coppie + 2 * (v % 100), 2);
        return dove + 3;
    }
    std::memcpy(dove, coppie + 2 * (v / 100), 2);
    std::memcpy(dove + 2, coppie + 2 * (v % 100), 2);
    return dove + 4;
}

// Le 4 cifre di v < 10000, anche con zeri davanti.
char* quattro_cifre(char* dove, std::uint32_t v)
{
    std::memcpy(dove, coppie + 2 * (v / 100), 2);
    std::memcpy(dove + 2, coppie + 2 * (v % 100), 2);
    return dove + 4;
}

// Le cifre di u da dove in poi; dice dove finiscono. A gruppi di quattro, che
// si calcolano ognuno per conto suo invece di una divisione dopo l'altra.
char* cifre(char* dove, std::uint32_t u)
{
    if (u < 10000)
        return fino_a_4_cifre(dove, u);
    if (u < 100000000)
        return quattro_cifre(fino_a_4_cifre(dove, u / 10000), u % 10000);
    const std::uint32_t sotto = u % 100000000;
    dove = fino_a_4_cifre(dove, u / 100000000);
    return quattro_cifre(quattro_cifre(dove, sotto / 10000), sotto % 10000);
}

// Scrive v con il numero di decimali dato (da 0 a 9) a partire da dove, che ha
// spazio_numero byte; dice dove finisce.
char* scrivi_decimale_in(char* dove, float v, int decimali)
{
    static constexpr double potenze[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr unsigned long long potenze_intere[] = {1,      10,      100,      1000,      10000,
                                                            100000, 1000000, 10000000, 100000000, 1000000000};
    // Il caso comune, senza to_chars: |v| per 10^decimali e' un double esatto
    // (24 bit del float per i 5^9 < 2^21 di 10^9), e arrotondarlo all'intero piu'
    // vicino, pari nei casi a meta', e' proprio l'arrotondamento di printf.
    const double y = std::fabs(static_cast<double>(v)) * potenze[decimali];
    if (y < 1e18) {  // anche: v non e' nan ne' infinito
        const auto q = static_cast<unsigned long long>(std::nearbyint(y));
        const unsigned long long p = potenze_intere[decimali];
        if (std::signbit(v))
            *dove++ = '-';  // anche -0.00, come printf
        dove = std::to_chars(dove, dove + 20, q / p).ptr;
        if (decimali > 0) {
            *dove++ = '.';
            unsigned long long frazione = q % p;
            for (int k = decimali - 1; k >= 0; --k, frazione /= 10)
                dove[k] = static_cast<char>('0' + frazione % 10);
            dove += decimali;
        }
        return dove;
    }
    // Il float diventa double senza perdere nulla; to_chars arrotonda poi
    // esattamente come printf.
    return std::to_chars(dove, dove + spazio_numero, static_cast<double>(v), std::chars_format::fixed, decimali)
        .ptr;
}

// Scrive un valore secondo una conversione su una destinazione qualsiasi.
template <class Destinazione>
void metti_valore(Destinazione& d, const Conversione& c, const Valore& v)
{
    char numero[spazio_numero];
    switch (c.tipo) {
    case Tipo::intero:
        d(std::string_view(numero, static_cast<std::size_t>(
                                       std::to_chars(numero, numero + sizeof numero, v.intero).ptr - numero)));
        break;
    case Tipo::decimale:
        d(std::string_view(numero, static_cast<std::size_t>(
                                       scrivi_decimale_in(numero, v.decimale, c.decimali) - numero)));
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
    const std::size_t quanti = usati_uscita;
    usati_uscita = 0;
    if (quanti > 0)
        scrivi_davvero(buffer_uscita, quanti);
}

void scrivi_testo(std::string_view testo)
{
    if (testo.size() > sizeof buffer_uscita - usati_uscita) {
        svuota_uscita();
        if (testo.size() > sizeof buffer_uscita) {
            scrivi_davvero(testo.data(), testo.size());
            return;
        }
    }
    std::memcpy(buffer_uscita + usati_uscita, testo.data(), testo.size());
    usati_uscita += testo.size();
}

void scrivi_con_percento(std::string_view testo)
{
    for (std::size_t p; (p = testo.find("%%")) != std::string_view::npos;) {
        scrivi_testo(testo.substr(0, p + 1));
        testo.remove_prefix(p + 2);
    }
    scrivi_testo(testo);
}

void scrivi_intero(long long valore)
{
    if (sizeof buffer_uscita - usati_uscita < spazio_numero)
        svuota_uscita();
    char* d = buffer_uscita + usati_uscita;
    if (valore >= -2147483647 && valore <= 2147483647) {  // il caso comune: conti a 32 bit, piu' svelti
        *d = '-';
        d += valore < 0 ? 1 : 0;
        d = cifre(d, static_cast<std::uint32_t>(valore < 0 ? -valore : valore));
    } else {
        d = std::to_chars(d, buffer_uscita + sizeof buffer_uscita, valore).ptr;
    }
    usati_uscita = static_cast<std::size_t>(d - buffer_uscita);
}

void scrivi_decimale(float valore, int decimali)
{
    if (sizeof buffer_uscita - usati_uscita < spazio_numero)
        svuota_uscita();
    usati_uscita =
        static_cast<std::size_t>(scrivi_decimale_in(buffer_uscita + usati_uscita, valore, decimali) - buffer_uscita);
}

std::string_view componi_domanda(std::string_view formato, Valori valori)
{
    // Dopo le prime domande la capacita' basta, e clear() la tiene.
    static std::string testo;
    testo.clear();
    auto d = [](std::string_view pezzo) { testo += pezzo; };
    formatta(d, formato, valori);
    return testo;
}

}  // namespace console::dettaglio
