// La lettura dei file di dati.
#include <algorithm>
#include <string>

#include "console.h"

// In binario anche su Windows: in modo testo un byte 0x1A (Ctrl+Z) chiuderebbe
// il file li', e si leggerebbe solo una parte dei dati dicendo che erano tutti.
// Gli a capo CRLF non cambiano nulla: "\r" e' uno spazio come gli altri.
FileDati::FileDati(const char* nome) : file_(std::fopen(nome, "rb"))
{
    if (file_ == nullptr)
        return;
    // Su alcuni sistemi anche una cartella si apre: ci si accorge che non e' un
    // file solo leggendola. Meglio dirlo subito che scambiarla per un file vuoto.
    // I primi byte non passano dalla sorgente: un file vuoto appena aperto non
    // ha ancora l'indicatore di fine acceso.
    char inizio[3];
    const std::size_t letti = std::fread(inizio, 1, sizeof inizio, file_);
    if (letti == 0 && std::ferror(file_)) {
        chiudi();
        return;
    }
    // Il Blocco note di Windows salva "UTF-8 con BOM" mettendo in testa al file
    // questa firma: non e' un dato, si salta. Solo lei e solo all'inizio.
    sorgente_.file = file_;
    sorgente_.primi.assign(inizio, letti);
    if (sorgente_.primi == "\xEF\xBB\xBF")
        sorgente_.primi.clear();
    leggibile_ = true;
}

FileDati::~FileDati()
{
    chiudi();
}

bool FileDati::aperto() const
{
    return file_ != nullptr;
}

template <class T>
bool FileDati::leggi_numero(T& valore)
{
    using namespace console::dettaglio;
    if (!leggibile_)
        return false;
    Esito e;
    if constexpr (std::is_same_v<T, int>)
        e = leggi_intero(sorgente_, valore);
    else
        e = leggi_decimale(sorgente_, valore);
    const bool fermo = e == Esito::non_numero || e == Esito::fuori_intervallo;
    if (fermo)
        leggibile_ = false;  // da qui in poi nessuna lettura da' piu' nulla
    fine_ = !fermo && sorgente_.fine_incontrata();
    return e == Esito::valore;
}

template bool FileDati::leggi_numero(int&);
template bool FileDati::leggi_numero(float&);

void FileDati::chiudi()
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    leggibile_ = false;
}

std::size_t console::dettaglio::SorgenteFile::riempi(char* dove, std::size_t quanti)
{
    const std::size_t n = std::min(quanti, primi.size());
    primi.copy(dove, n);
    primi.erase(0, n);
    return n + std::fread(dove + n, 1, quanti - n, file);
}
