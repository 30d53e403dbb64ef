#include "esercizi.h"

#include <algorithm>
#include <vector>

namespace verifica {

namespace {

// Quanti caratteri di a e b si corrispondono, come li conta SequenceMatcher di
// Python: il blocco comune piu' lungo (a parita', quello che finisce prima in
// a, poi in b), poi lo stesso a sinistra e a destra di esso.
std::size_t in_comune(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty())
        return 0;
    std::size_t migliore = 0, ia = 0, ib = 0;
    std::vector<std::size_t> prima(b.size() + 1, 0), ora(b.size() + 1, 0);
    for (std::size_t i = 0; i < a.size(); i++) {
        for (std::size_t j = 0; j < b.size(); j++) {
            ora[j + 1] = a[i] == b[j] ? prima[j] + 1 : 0;
            if (ora[j + 1] > migliore) {
                migliore = ora[j + 1];
                ia = i + 1 - migliore;
                ib = j + 1 - migliore;
            }
        }
        std::swap(prima, ora);
    }
    if (migliore == 0)
        return 0;
    return migliore + in_comune(a.substr(0, ia), b.substr(0, ib)) +
           in_comune(a.substr(ia + migliore), b.substr(ib + migliore));
}

}  // namespace

const Esercizio* esercizio(std::string_view nome) {
    for (const Esercizio& e : esercizi())
        if (e.nome == nome)
            return &e;
    return nullptr;
}

std::string vicino(std::string_view nome) {
    std::string cercato;
    for (char c : nome)
        cercato += c == '-' || c == ' ' ? '_' : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    std::string trovato;
    double meglio = 0;
    for (const Esercizio& e : esercizi()) {
        double somiglianza = 2.0 * static_cast<double>(in_comune(e.nome, cercato)) /
                             static_cast<double>(e.nome.size() + cercato.size());
        // a parita' vince il nome che viene dopo, come heapq.nlargest di Python
        if (somiglianza >= 0.6 && (somiglianza > meglio || (somiglianza == meglio && e.nome > trovato))) {
            meglio = somiglianza;
            trovato = e.nome;
        }
    }
    return trovato;
}

}  // namespace verifica
