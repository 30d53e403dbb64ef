// Formati in stile printf controllati durante la compilazione.
//
// Un messaggio come "\nMedia: %.2f" si scrive con i suoi valori; il compilatore
// verifica che ogni conversione abbia un valore del tipo giusto, cosi' uno
// scambio fra "%i" e "%f" non arriva mai a stampare numeri senza senso.
//
// Conversioni ammesse:
//   %i          int (o long long, per i risultati calcolati in un tipo piu' largo)
//   %f  %.Nf    float, con 6 oppure N decimali (N da 0 a 9)
//   %s          std::string o testo fra virgolette
//   %%          il carattere %
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace console::dettaglio {

enum class Tipo { intero, decimale, testo, altro };

template <class T>
consteval Tipo tipo_di()
{
    using U = std::remove_cvref_t<std::decay_t<T>>;
    if constexpr (std::is_same_v<U, int> || std::is_same_v<U, long long>)
        return Tipo::intero;
    else if constexpr (std::is_same_v<U, float>)
        return Tipo::decimale;
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*> ||
                       std::is_same_v<U, char*> || std::is_same_v<U, std::string_view>)
        return Tipo::testo;
    else
        return Tipo::altro;
}

// Non e' constexpr: chiamarla durante il controllo del formato ferma la
// compilazione, e il suo nome compare nel messaggio d'errore.
void formato_non_corrisponde_ai_valori();

// Una conversione letta dal formato a partire da testo[i] (che e' il '%').
struct Conversione {
    Tipo tipo;          // altro: "%%"
    int decimali;       // solo per %f
    std::size_t fine;   // indice subito dopo la conversione
};

constexpr Conversione leggi_conversione(std::string_view testo, std::size_t i)
{
    ++i;
    if (i < testo.size() && testo[i] == '%')
        return {Tipo::altro, 0, i + 1};
    if (i < testo.size() && testo[i] == 'i')
        return {Tipo::intero, 0, i + 1};
    if (i < testo.size() && testo[i] == 's')
        return {Tipo::testo, 0, i + 1};
    if (i < testo.size() && testo[i] == 'f')
        return {Tipo::decimale, 6, i + 1};
    if (i + 2 < testo.size() && testo[i] == '.' && testo[i + 1] >= '0' && testo[i + 1] <= '9' &&
        testo[i + 2] == 'f')
        return {Tipo::decimale, testo[i + 1] - '0', i + 3};
    return {Tipo::altro, -1, i};  // conversione sconosciuta
}

template <class... A>
consteval void controlla(std::string_view testo)
{
    constexpr Tipo attesi[] = {tipo_di<A>()..., Tipo::altro};
    std::size_t usati = 0;
    for (std::size_t i = 0; i < testo.size();) {
        if (testo[i] != '%') {
            ++i;
            continue;
        }
        Conversione c = leggi_conversione(testo, i);
        if (c.decimali < 0)
            formato_non_corrisponde_ai_valori();
        if (c.tipo != Tipo::altro) {
            if (usati >= sizeof...(A) || attesi[usati] != c.tipo)
                formato_non_corrisponde_ai_valori();
            ++usati;
        }
        i = c.fine;
    }
    if (usati != sizeof...(A))
        formato_non_corrisponde_ai_valori();
}

// Il formato di un messaggio, gia' controllato contro i tipi A dei suoi valori
// e gia' diviso, durante la compilazione, nei pezzi di testo fra un valore e
// l'altro: scriverlo non richiede di rileggerlo.
template <class... A>
struct Formato {
    std::string_view testo;
    std::array<std::string_view, sizeof...(A) + 1> pezzi{};  // prima di ogni valore, e dopo l'ultimo
    std::array<int, sizeof...(A)> decimali{};               // per ogni %f
    // (dopo gli int: Clang 14 sbaglia gli int che seguono un array di bool
    // quando il Formato nasce dalla conversione consteval di un argomento)
    std::array<bool, sizeof...(A) + 1> con_percento{};      // il pezzo contiene "%%"

    template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
    consteval Formato(const S& s) : testo(s)
    {
        controlla<A...>(testo);
        std::size_t inizio = 0, k = 0;
        for (std::size_t i = 0; i < testo.size();) {
            if (testo[i] != '%') {
                ++i;
                continue;
            }
            Conversione c = leggi_conversione(testo, i);
            if (c.tipo == Tipo::altro) {
                con_percento[k] = true;
            } else {
                pezzi[k] = testo.substr(inizio, i - inizio);
                decimali[k] = c.decimali;
                ++k;
                inizio = c.fine;
            }
            i = c.fine;
        }
        pezzi[k] = testo.substr(inizio);
    }
};

// Un valore da stampare, qualunque sia il suo tipo.
struct Valore {
    Tipo tipo;
    long long intero = 0;
    float decimale = 0;
    std::string_view testo;

    Valore(int v) : tipo(Tipo::intero), intero(v) {}
    Valore(long long v) : tipo(Tipo::intero), intero(v) {}
    Valore(float v) : tipo(Tipo::decimale), decimale(v) {}
    Valore(std::string_view v) : tipo(Tipo::testo), testo(v) {}
    Valore(const std::string& v) : tipo(Tipo::testo), testo(v) {}
    Valore(const char* v) : tipo(Tipo::testo), testo(v) {}
};

using Valori = std::initializer_list<Valore>;

// Il testo del formato con i valori al posto delle conversioni, in un buffer
// che si riusa: vale fino alla chiamata dopo.
std::string_view componi_domanda(std::string_view formato, Valori valori);

}  // namespace console::dettaglio
