// Una sorgente su una stringa, per le prove della grammatica: data a pezzi di
// `pezzo` byte per volta, cosi' che i numeri cadano anche a cavallo fra due
// riempimenti.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "grammatica.h"

struct SuStringa final : console::dettaglio::Sorgente {
    std::string testo;
    std::size_t pos = 0;
    std::size_t pezzo, primo;

    // Il primo riempimento da' al piu' `primo` byte (se non e' 0), gli altri `pezzo`.
    explicit SuStringa(std::string t, std::size_t pezzi = 1 << 16, std::size_t capacita = 1 << 16,
                       std::size_t all_inizio = 0)
        : Sorgente(capacita), testo(std::move(t)), pezzo(pezzi), primo(all_inizio)
    {
    }

    std::size_t riempi(char* dove, std::size_t quanti) override
    {
        std::size_t n = std::min({quanti, pos == 0 && primo > 0 ? primo : pezzo, testo.size() - pos});
        std::memcpy(dove, testo.data() + pos, n);
        pos += n;
        return n;
    }

    // Quello che resta da leggere.
    std::string resto()
    {
        std::string r;
        for (int c; (c = guarda()) != -1; avanza())
            r += static_cast<char>(c);
        return r;
    }
};
