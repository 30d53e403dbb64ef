// Quello che una lettura deve dare, calcolato con la libreria C: strtol in
// base 0 per gli interi, strtof sul tratto ben scritto per i decimali.
//
// Non riusa nulla della grammatica della console: la lunghezza di un decimale
// ben scritto si misura qui con le regole scritte per esteso, e strtof deve
// consumarlo tutto (cosi' anche queste regole sono confrontate con il C).
#pragma once

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grammatica.h"

namespace oracolo {

using console::dettaglio::Esito;

[[noreturn]] inline void fallito(const char* cosa, const std::string& testo, std::size_t pos)
{
    std::fprintf(stderr, "FALLITO: %s (posizione %zu di %zu)\n", cosa, pos, testo.size());
    std::abort();
}

#define VERIFICA(condizione, testo, pos)                                   \
    do {                                                                   \
        if (!(condizione))                                                 \
            ::oracolo::fallito(#condizione, (testo), (pos));               \
    } while (0)

struct Atteso {
    Esito esito;
    std::size_t dopo;  // la posizione dopo la lettura
    long intero = 0;
    float decimale = 0;
};

// Gli spazi di isspace nella localizzazione "C".
inline bool spazio_c(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

inline std::size_t dopo_gli_spazi(const std::string& t, std::size_t p)
{
    while (p < t.size() && spazio_c(t[p]))
        ++p;
    return p;
}

// Un intero da t[p..]: strtol vede gli stessi caratteri (un byte 0 lo ferma
// come ferma la console, che non lo prende per una cifra).
inline Atteso intero(const std::string& t, std::size_t p)
{
    std::size_t i = dopo_gli_spazi(t, p);
    if (i == t.size())
        return {Esito::fine_input, i};
    // "0b101" e' il 5 per strtol di glibc 2.38 e successive, con _GNU_SOURCE
    // (che g++ definisce sempre): il binario del C23. La console legge come il
    // C99 e la libreria di Windows, lo 0 e poi la b; qui vale il C99, uguale
    // su ogni Debian.
    const std::size_t zero = i + (t[i] == '+' || t[i] == '-' ? 1 : 0);
    if (zero + 1 < t.size() && t[zero] == '0' && (t[zero + 1] == 'b' || t[zero + 1] == 'B'))
        return {Esito::valore, zero + 1};
    const char* inizio = t.c_str() + i;
    char* fine = nullptr;
    errno = 0;
    long v = std::strtol(inizio, &fine, 0);
    std::size_t dopo = i + static_cast<std::size_t>(fine - inizio);
    // "0x" senza cifre esadecimali dopo e' lo 0 e basta, per il C; la libreria
    // C di Windows (msvcrt) invece non vi legge nulla. Qui vale il C.
    if (fine == inizio && zero < t.size() && t[zero] == '0') {
        Atteso a{Esito::valore, zero + 1};
        return a;
    }
    if (fine == inizio)
        return {Esito::non_numero, i};
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return {Esito::fuori_intervallo, dopo};
    Atteso a{Esito::valore, dopo};
    a.intero = v;
    return a;
}

// Un decimale da t[p..]: segno, cifre con un punto (almeno una cifra),
// esponente solo se ha cifre; niente inf, nan o esadecimali.
inline Atteso decimale(const std::string& t, std::size_t p)
{
    std::size_t i = dopo_gli_spazi(t, p);
    if (i == t.size())
        return {Esito::fine_input, i};
    std::size_t j = i;
    if (t[j] == '+' || t[j] == '-')
        ++j;
    std::size_t cifre = 0;
    while (j < t.size() && cifra(t[j]))
        ++j, ++cifre;
    if (j < t.size() && t[j] == '.' && (cifre > 0 || (j + 1 < t.size() && cifra(t[j + 1])))) {
        ++j;
        while (j < t.size() && cifra(t[j]))
            ++j, ++cifre;
    }
    if (cifre == 0)
        return {Esito::non_numero, i};
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-'))
            ++k;
        if (k < t.size() && cifra(t[k])) {
            while (k < t.size() && cifra(t[k]))
                ++k;
            j = k;
        }
    }
    std::string tratto = t.substr(i, j - i);
    char* fine = nullptr;
    errno = 0;
    float v = std::strtof(tratto.c_str(), &fine);
    VERIFICA(fine == tratto.c_str() + tratto.size(), t, i);  // strtof prende tutto il tratto
    if (errno == ERANGE && std::isinf(v))
        return {Esito::fuori_intervallo, j};
    Atteso a{Esito::valore, j};
    a.decimale = v;
    return a;
}

// Lo stesso float, bit per bit (anche il segno dello zero).
inline bool stessi_bit(float a, float b)
{
    unsigned x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

}  // namespace oracolo
