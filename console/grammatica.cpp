#include "grammatica.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace console::dettaglio {

Sorgente::Sorgente(Riempi riempi, std::size_t capacita)
    : riempi_(std::move(riempi)), buffer_(new char[capacita + 1]()), capacita_(capacita)
{
}

int Sorgente::guarda_oltre(std::size_t k)
{
    while (fine_dati_ - inizio_ <= k && !esaurita_) {
        if (inizio_ == fine_dati_) {
            inizio_ = fine_dati_ = 0;
        } else if (fine_dati_ == capacita_) {
            std::memmove(buffer_.get(), buffer_.get() + inizio_, fine_dati_ - inizio_);
            fine_dati_ -= inizio_;
            inizio_ = 0;
        }
        std::size_t letti = riempi_(buffer_.get() + fine_dati_, capacita_ - fine_dati_);
        if (letti == 0)
            esaurita_ = true;
        fine_dati_ += letti;
        buffer_[fine_dati_] = 0;
    }
    if (fine_dati_ - inizio_ <= k) {
        fine_ = true;
        return -1;
    }
    return static_cast<unsigned char>(buffer_[inizio_ + k]);
}

bool spazio(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');  // \t \n \v \f \r
}

bool salta_spazi(Sorgente& s)
{
    while (spazio(s.guarda()))
        s.avanza();
    return s.guarda() != -1;
}

namespace {

bool cifra_decimale(int c)
{
    return c >= '0' && c <= '9';
}

// Il valore di c come cifra nella base data, o -1.
int cifra(int c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Quante cifre significative conservare: bastano per arrotondare al float
// piu' vicino qualunque numero; le cifre oltre contano solo se non sono zero.
constexpr std::size_t cifre_conservate = 200;

// Oltre questa grandezza l'esponente decimale da' comunque zero o infinito.
constexpr long long esponente_limite = 100000;

// Il segno facoltativo davanti al numero: dice quanti byte occupa (0 o 1),
// senza consumarlo.
std::size_t segno(Sorgente& s, bool& negativo)
{
    negativo = s.guarda() == '-';
    return negativo || s.guarda() == '+' ? 1 : 0;
}

// --- La strada veloce -------------------------------------------------------
//
// Quasi sempre il numero intero e' gia' nel buffer: lo si legge li' dentro,
// senza chiedere i byte uno per uno alla sorgente. Va bene solo se il byte
// che chiude il numero e' anche lui nel buffer (altrimenti il numero potrebbe
// continuare nel prossimo blocco) e solo per le forme semplici: in base 10 e
// senza esponente. Tutto il resto, e ogni numero che la strada veloce non sa
// finire, passa per la strada lenta, che riparte dallo stesso punto: la
// strada veloce consuma qualcosa solo quando ha letto un valore.

// Le cifre decimali all'inizio di p, quante sono e, se non sono piu' di 19, il
// loro valore (oltre non conta: modulo 2^64). Si ferma al piu' tardi sullo 0
// che segue i dati del buffer: nessun controllo del limite a ogni byte.
inline std::size_t cifre_decimali(const char* p, std::uint64_t& valore)
{
    const char* q = p;
    std::uint64_t v = 0;
    for (unsigned d; (d = static_cast<unsigned char>(*q) - static_cast<unsigned>('0')) < 10; ++q)
        v = v * 10 + d;
    valore = v;
    return static_cast<std::size_t>(q - p);
}

// Gli spazi e il segno, sui byte del buffer: p si ferma sul primo byte dopo.
inline const char* salta_spazi_e_segno(const char* p, bool& negativo)
{
    while (spazio(static_cast<unsigned char>(*p)))
        ++p;
    negativo = *p == '-';
    return p + (negativo | (*p == '+'));  // senza salti: il segno cambia da un numero all'altro
}

}  // namespace

bool intero_nel_buffer(Sorgente& s, int& valore)
{
    bool negativo;
    const char* p = salta_spazi_e_segno(s.dati(), negativo);
    std::uint64_t modulo;
    std::size_t n;
    if (*p >= '1' && *p <= '9') {
        n = cifre_decimali(p, modulo);
    } else if (*p == '0' && !cifra_decimale(static_cast<unsigned char>(p[1])) && p[1] != 'x' && p[1] != 'X') {
        n = 1;  // uno 0 da solo; con altre cifre o una x dopo e' ottale o esadecimale
        modulo = 0;
    } else {
        return false;
    }
    if (p + n >= s.fine() || n > 10 || modulo > (negativo ? 2147483648ULL : 2147483647ULL))
        return false;
    valore = negativo ? static_cast<int>(-static_cast<long long>(modulo)) : static_cast<int>(modulo);
    s.avanza(static_cast<std::size_t>(p + n - s.dati()));
    return true;
}

// Un decimale come 7.25: se le cifre, senza il punto, fanno un intero m fino a
// 2^24 con al piu' 10 cifre dopo il punto, m e 10^k sono float esatti e la
// divisione da' proprio il float piu' vicino al numero scritto.
bool decimale_nel_buffer(Sorgente& s, float& valore)
{
    if constexpr (FLT_EVAL_METHOD != 0)  // i conti in float si farebbero con piu' precisione
        return false;
    static constexpr float potenze[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    static constexpr std::uint64_t potenze_intere[] = {1,         10,         100,        1000,
                                                       10000,     100000,     1000000,    10000000,
                                                       100000000, 1000000000, 10000000000};
    bool negativo;
    const char* p = salta_spazi_e_segno(s.dati(), negativo);
    if (!cifra_decimale(static_cast<unsigned char>(*p)))  // anche .5 va per la strada lenta
        return false;
    std::uint64_t intera, frazione = 0;
    const std::size_t n_intera = cifre_decimali(p, intera);
    p += n_intera;
    std::size_t n_frazione = 0;
    if (*p == '.') {
        n_frazione = cifre_decimali(p + 1, frazione);
        p += 1 + n_frazione;
    }
    if (p >= s.fine() || *p == 'e' || *p == 'E' || n_intera + n_frazione > 19 || n_frazione > 10)
        return false;
    const std::uint64_t m = intera * potenze_intere[n_frazione] + frazione;  // meno di 10^19
    if (m > (1u << 24))
        return false;
    const float v = static_cast<float>(m) / potenze[n_frazione];
    valore = negativo ? -v : v;
    s.avanza(static_cast<std::size_t>(p - s.dati()));
    return true;
}

Esito leggi_intero(Sorgente& s, int& valore)
{
    if (intero_nel_buffer(s, valore))
        return Esito::valore;
    if (!salta_spazi(s))
        return Esito::fine_input;

    bool negativo = false;
    std::size_t k = segno(s, negativo);
    if (!cifra_decimale(s.guarda(k)))
        return Esito::non_numero;

    int base = 10;
    if (s.guarda(k) == '0') {
        int x = s.guarda(k + 1);
        if ((x == 'x' || x == 'X') && cifra(s.guarda(k + 2), 16) >= 0) {
            base = 16;
            k += 2;
        } else {
            base = 8;
        }
    }
    s.avanza(k);

    const unsigned long long limite = negativo ? 2147483648ULL : 2147483647ULL;
    unsigned long long modulo = 0;
    bool troppo = false;
    for (int d; (d = cifra(s.guarda(), base)) >= 0; s.avanza()) {
        if (!troppo) {
            modulo = modulo * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            troppo = modulo > limite;
        }
    }
    if (troppo)
        return Esito::fuori_intervallo;
    valore = negativo ? static_cast<int>(-static_cast<long long>(modulo)) : static_cast<int>(modulo);
    return Esito::valore;
}

Esito leggi_decimale(Sorgente& s, float& valore)
{
    if (decimale_nel_buffer(s, valore))
        return Esito::valore;
    if (!salta_spazi(s))
        return Esito::fine_input;

    bool negativo = false;
    std::size_t k = segno(s, negativo);
    if (!cifra_decimale(s.guarda(k)) && !(s.guarda(k) == '.' && cifra_decimale(s.guarda(k + 1))))
        return Esito::non_numero;
    s.avanza(k);

    // Il numero diventa 0.<cifre> x 10^esponente, senza zeri iniziali.
    char testo[cifre_conservate + 32] = "0.";
    std::size_t n = 2;
    bool scartate_non_zero = false;
    long long esponente = 0;
    auto prendi = [&](int c, bool parte_intera) {
        if (n == 2 && c == '0') {  // zero iniziale
            if (!parte_intera)
                --esponente;
            return;
        }
        if (n < 2 + cifre_conservate)
            testo[n++] = static_cast<char>(c);
        else if (c != '0')
            scartate_non_zero = true;
        if (parte_intera && esponente < esponente_limite)
            ++esponente;
    };
    for (; cifra_decimale(s.guarda()); s.avanza())
        prendi(s.guarda(), true);
    if (s.guarda() == '.') {
        s.avanza();
        for (; cifra_decimale(s.guarda()); s.avanza())
            prendi(s.guarda(), false);
    }

    if (s.guarda() == 'e' || s.guarda() == 'E') {
        std::size_t j = 1;
        bool esponente_negativo = false;
        if (s.guarda(1) == '+' || s.guarda(1) == '-') {
            esponente_negativo = s.guarda(1) == '-';
            j = 2;
        }
        if (cifra_decimale(s.guarda(j))) {
            s.avanza(j);
            long long e = 0;
            for (; cifra_decimale(s.guarda()); s.avanza())
                if (e < esponente_limite)
                    e = e * 10 + (s.guarda() - '0');
            esponente += esponente_negativo ? -e : e;
        }
    }

    if (n == 2) {  // solo zeri
        valore = negativo ? -0.0f : 0.0f;
        return Esito::valore;
    }
    if (esponente > esponente_limite)
        esponente = esponente_limite;
    if (esponente < -esponente_limite)
        esponente = -esponente_limite;
    if (scartate_non_zero)
        testo[n++] = '1';  // basta a dire "un po' di piu'" per l'arrotondamento
    testo[n++] = 'e';
    auto fine = std::to_chars(testo + n, testo + sizeof testo, esponente).ptr;

    float v = 0;
    auto [dove, errore] = std::from_chars(testo, fine, v);
    (void)dove;
    if (errore == std::errc::result_out_of_range) {
        if (esponente > 0)
            return Esito::fuori_intervallo;
        v = 0;  // troppo piccolo: il float piu' vicino e' zero
    }
    valore = negativo ? -v : v;
    return Esito::valore;
}

}  // namespace console::dettaglio
