// I casi di un programma fatti girare come alla tastiera, su Windows: ogni
// risposta si batte quando il programma aspetta input, in una console virtuale
// (ConPTY, Windows 10 1809 o piu' recente); l'uscita e lo standard error
// arrivano da tubi, byte per byte. Ogni caso ha una cartella temporanea con i
// suoi file di dati e un job che ne limita tempo, memoria e processi e alla
// fine li ferma tutti. Il risultato e' la Traccia che il giudice giudica.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "casi.h"
#include "giudizio.h"

namespace verifica {

// I limiti di un caso, quelli di ./verifica su Linux (VERIFICA_ATTESA e
// VERIFICA_DURATA li cambiano, come la').
giudice::Limiti limiti();

// Il programma non parte (non e' un eseguibile per questo Windows...).
struct NonParte : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Esecutore {
public:
    // programma: l'eseguibile; cartella_in_testa: da mettere in testa al PATH
    // (quella del compilatore, per le sue DLL), o vuota.
    Esecutore(const std::wstring& programma, const std::wstring& cartella_in_testa);
    ~Esecutore();
    Esecutore(const Esecutore&) = delete;
    Esecutore& operator=(const Esecutore&) = delete;

    // Falso dove la console virtuale non c'e': le risposte vanno tutte insieme,
    // e quando il programma le legge non si sa.
    bool console_virtuale() const;

    giudice::Traccia esegui(const giudice::Caso& caso);

private:
    struct Dentro;
    std::unique_ptr<Dentro> d;
};

}  // namespace verifica
