/*
 * Turns a stream of bytes into integers and floats while holding only one buffer of input at a
 * time. Both readers first try the inline fast path; when it declines, it has consumed nothing, so
 * the slow path starts again from the same byte. The slow path looks ahead with guarda, which
 * refills the buffer through riempi when needed, and calls avanza only over bytes it has already
 * seen, since avanza checks no limit. The output value is written only when the result is
 * Esito::valore.
 */
#include "grammatica.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

namespace console::dettaglio {

// capacita_ is computed from buffer_, so buffer_ must stay declared first. The extra byte holds
// the closing 0: a request for 2 gives 5 bytes, 4 of them for data.
Sorgente::Sorgente(std::size_t capacita)
    : buffer_(std::max(capacita, capacita_minima) + 1, '\0'), capacita_(buffer_.size() - 1)
{
    punto_ = fine_dati_ = buffer_.data();
}

int Sorgente::guarda_oltre(std::size_t k)
{
    char* const inizio = buffer_.data();
    // Loops because riempi may return fewer bytes than needed. Unread bytes are at most k here, so
    // after the move there is always room and a 0 from riempi can only mean the end. Moving the
    // data invalidates pointers taken earlier from dati().
    while (static_cast<std::size_t>(fine_dati_ - punto_) <= k && !esaurita_) {
        if (punto_ == fine_dati_) {
            punto_ = fine_dati_ = inizio;
        } else if (fine_dati_ == inizio + capacita_) {
            const std::size_t restano = static_cast<std::size_t>(fine_dati_ - punto_);
            std::memmove(inizio, punto_, restano);
            punto_ = inizio;
            fine_dati_ = inizio + restano;
        }
        std::size_t letti = riempi(fine_dati_, capacita_ - static_cast<std::size_t>(fine_dati_ - inizio));
        if (letti == 0)
            esaurita_ = true;
        fine_dati_ += letti;
        *fine_dati_ = 0;
    }
    if (static_cast<std::size_t>(fine_dati_ - punto_) <= k) {
        // Lookahead counts too: peeking past the last digit of a number at the very end lights the
        // indicator.
        fine_ = true;
        return -1;
    }
    return static_cast<unsigned char>(punto_[k]);
}

bool salta_spazi(Sorgente& s)
{
    while (spazio(s.guarda()))
        s.avanza();
    return s.guarda() != -1;
}

namespace {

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
    // In base 8 the character '8' gives 8, which becomes -1 and ends the number.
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

}  // namespace

Esito leggi_intero(Sorgente& s, int& valore)
{
    if (intero_nel_buffer(s, valore))
        return Esito::valore;
    if (!salta_spazi(s))
        return Esito::fine_input;

    bool negativo = false;
    std::size_t k = segno(s, negativo);
    // The blanks are gone by now, but the sign is only peeked at, so "-abc" stays whole from the
    // '-'.
    if (!cifra_decimale(s.guarda(k)))
        return Esito::non_numero;

    int base = 10;
    if (s.guarda(k) == '0') {
        int x = s.guarda(k + 1);
        if ((x == 'x' || x == 'X') && cifra(s.guarda(k + 2), 16) >= 0) {
            base = 16;
            k += 2;
        } else {
            // The 0 is not skipped, so a lone "0" still yields a digit.
            base = 8;
        }
    }
    s.avanza(k);

    const unsigned long long limite = negativo ? 2147483648ULL : 2147483647ULL;
    unsigned long long modulo = 0;
    bool troppo = false;
    // After an overflow the remaining digits are still consumed, but modulo stops growing, so it
    // cannot wrap around 64 bits.
    for (int d; (d = cifra(s.guarda(), base)) >= 0; s.avanza()) {
        if (!troppo) {
            modulo = modulo * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            troppo = modulo > limite;
        }
    }
    if (troppo)
        return Esito::fuori_intervallo;
    // Negated as long long because 2147483648 does not fit in an int.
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
    // n == 2 means no significant digit yet. "12.5" becomes 0.125 with exponent 2; "0.05" becomes
    // 0.5 with exponent -1.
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
        // Without a digit nothing is consumed: "1e+" reads 1 and leaves "e+".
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
    // Clamping also keeps the exponent text short enough for the 32 spare characters in testo.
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
        // from_chars reports overflow and underflow with the same error; the exponent's sign tells
        // them apart, as with 1e39 and 1e-50.
        if (esponente > 0)
            return Esito::fuori_intervallo;
        v = 0;  // troppo piccolo: il float piu' vicino e' zero
    }
    valore = negativo ? -v : v;
    return Esito::valore;
}

}  // namespace console::dettaglio
