// La lettura dei file di dati.
#include "console.h"

FileDati::FileDati(const char* nome) : file_(std::fopen(nome, "r"))
{
    if (file_ == nullptr)
        return;
    // Su alcuni sistemi anche una cartella si apre: ci si accorge che non e' un
    // file solo leggendola. Meglio dirlo subito che scambiarla per un file vuoto.
    // Il byte si rimette al suo posto, e la prova non passa dalla sorgente: un
    // file vuoto appena aperto non ha ancora l'indicatore di fine acceso.
    int primo = std::fgetc(file_);
    if (primo == EOF && std::ferror(file_)) {
        chiudi();
        return;
    }
    if (primo != EOF)
        std::ungetc(primo, file_);
    std::FILE* f = file_;
    sorgente_ = std::make_unique<console::dettaglio::Sorgente>(
        [f](char* dove, std::size_t quanti) { return std::fread(dove, 1, quanti, f); },
        console::dettaglio::blocco_file_dati);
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
        e = leggi_intero(*sorgente_, valore);
    else
        e = leggi_decimale(*sorgente_, valore);
    const bool fermo = e == Esito::non_numero || e == Esito::fuori_intervallo;
    if (fermo)
        leggibile_ = false;  // da qui in poi nessuna lettura da' piu' nulla
    fine_ = !fermo && sorgente_->fine_incontrata();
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
