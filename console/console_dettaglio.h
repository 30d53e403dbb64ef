// I dettagli di console.h: le funzioni in linea e quello che serve a loro.
// Chi usa la libreria legge console.h; questo file lo include in fondo.
#pragma once

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "formato.h"
#include "grammatica.h"

namespace console::dettaglio {

// Il buffer dell'uscita. Sta qui, e non dentro uscita.cpp, perche' scrivere un
// carattere o un pezzo di testo corto sia solo una copia, senza una chiamata.
inline char buffer_uscita[1 << 16];
inline std::size_t usati_uscita = 0;

void svuota_uscita();
void scrivi_testo(std::string_view testo);
void scrivi_con_percento(std::string_view testo);  // "%%" diventa "%"
void scrivi_intero(long long valore);
void scrivi_decimale(float valore, int decimali);

inline void scrivi_pezzo(std::string_view pezzo, bool con_percento)
{
    if (con_percento) {
        scrivi_con_percento(pezzo);
    } else if (pezzo.size() <= sizeof buffer_uscita - usati_uscita) {
        std::memcpy(buffer_uscita + usati_uscita, pezzo.data(), pezzo.size());
        usati_uscita += pezzo.size();
    } else {
        scrivi_testo(pezzo);
    }
}

template <class T>
void scrivi_valore(const T& valore, [[maybe_unused]] int decimali)
{
    if constexpr (tipo_di<T>() == Tipo::intero)
        scrivi_intero(valore);
    else if constexpr (tipo_di<T>() == Tipo::decimale)
        scrivi_decimale(valore, decimali);
    else
        scrivi_testo(std::string_view(valore));
}

int chiedi_intero(std::string_view domanda);
float chiedi_decimale(std::string_view domanda);

[[noreturn]] void intero_troppo_grande();  // avvisa e termina
std::string chiedi_parola(std::string_view domanda);

// Il testo di una domanda. Senza valori e' il formato stesso. Con dei valori
// si compone in un testo che si riusa e che vale fino alla domanda dopo: una
// domanda ripetuta a ogni giro di un ciclo non costa un'allocazione per giro.
template <class... A>
std::string_view testo_domanda(const Formato<A...>& domanda, const A&... valori)
{
    if (sizeof...(A) == 0 && !domanda.con_percento[0])
        return domanda.testo;
    return componi_domanda(domanda.testo, {valori...});
}

}  // namespace console::dettaglio

template <class... A>
void scrivi(console::dettaglio::Formato<std::type_identity_t<A>...> formato, const A&... valori)
{
    using namespace console::dettaglio;
    std::size_t i = 0;
    ((scrivi_pezzo(formato.pezzi[i], formato.con_percento[i]), scrivi_valore(valori, formato.decimali[i]), ++i),
     ...);
    scrivi_pezzo(formato.pezzi[i], formato.con_percento[i]);
}

inline void scrivi_carattere(char c)
{
    using namespace console::dettaglio;
    if (usati_uscita == sizeof buffer_uscita)
        svuota_uscita();
    buffer_uscita[usati_uscita++] = c;
}

// In linea perche' un ciclo che somma milioni di numeri non paghi una chiamata
// per ognuno.
inline int somma_intera(int a, int b)
{
    long long r = static_cast<long long>(a) + b;
    if (r < INT_MIN || r > INT_MAX)
        console::dettaglio::intero_troppo_grande();
    return static_cast<int>(r);
}

inline int prodotto_intero(int a, int b)
{
    long long r = static_cast<long long>(a) * b;
    if (r < INT_MIN || r > INT_MAX)
        console::dettaglio::intero_troppo_grande();
    return static_cast<int>(r);
}

template <class... A>
int chiedi_intero(console::dettaglio::Formato<std::type_identity_t<A>...> domanda, const A&... valori)
{
    return console::dettaglio::chiedi_intero(console::dettaglio::testo_domanda<A...>(domanda, valori...));
}

template <class... A>
float chiedi_decimale(console::dettaglio::Formato<std::type_identity_t<A>...> domanda,
                      const A&... valori)
{
    return console::dettaglio::chiedi_decimale(console::dettaglio::testo_domanda<A...>(domanda, valori...));
}

template <class... A>
std::string chiedi_parola(console::dettaglio::Formato<std::type_identity_t<A>...> domanda,
                          const A&... valori)
{
    return console::dettaglio::chiedi_parola(console::dettaglio::testo_domanda<A...>(domanda, valori...));
}

// Il caso comune direttamente qui, senza passare da leggi_numero.
inline bool FileDati::leggi(int& valore)
{
    return (leggibile_ && console::dettaglio::intero_nel_buffer(sorgente_, valore)) || leggi_numero(valore);
}

inline bool FileDati::leggi(float& valore)
{
    return (leggibile_ && console::dettaglio::decimale_nel_buffer(sorgente_, valore)) || leggi_numero(valore);
}
