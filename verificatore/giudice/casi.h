// I casi di un esercizio, letti dal suo casi.txt (il formato e' descritto in
// verificatore/casi.py, che lo legge per le prove e per ./verifica).
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace giudice {

// Un passo della sessione: il testo che il programma scrive, poi la risposta
// che si batte (con l'Invio), se c'e'.
struct Passo {
    std::string testo;
    std::optional<std::string> risposta;
};

struct Caso {
    std::string nome;
    std::vector<Passo> passi;
    bool esercizio = false;
    std::map<std::string, std::string> file;     // i file di dati all'avvio
    std::map<std::string, std::string> scritti;  // i file che il programma deve lasciare
    std::vector<std::string> cartelle;           // cartelle al posto dei file di dati
    std::optional<long long> orologio;           // l'orologio fermo a quel secondo
    bool stato_qualsiasi = false;                // lo stato di uscita non conta (un errore riferito)
    std::string ingresso_finale;
    std::optional<std::vector<Passo>> passi_windows;

    // Le risposte, nell'ordine.
    std::vector<std::string> risposte() const;
};

struct CasiIllegibili : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// I casi del testo di un casi.txt; `origine` compare nei messaggi d'errore.
std::vector<Caso> leggi_casi(std::string_view testo, std::string_view origine);

}  // namespace giudice
