// Gli esercizi che verifica.exe conosce, con i loro casi e la consegna: stanno
// dentro l'eseguibile (incorpora.cmake), che cosi' basta da solo.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verifica {

struct Esercizio {
    std::string nome;      // mean_age
    std::string gruppo;    // sentinel
    std::string casi;      // il casi.txt
    std::string consegna;  // il consegna.md (UTF-8)
};

// In ordine di gruppo e di nome, come ./verifica.
const std::vector<Esercizio>& esercizi();

// L'esercizio con quel nome, o nullptr.
const Esercizio* esercizio(std::string_view nome);

// Il nome di esercizio piu' vicino (come ./verifica, con difflib di Python:
// somiglianza almeno 0.6), o vuoto.
std::string vicino(std::string_view nome);

}  // namespace verifica
