// Il compilatore dello studente su Windows (gcc o g++ di MinGW, di Dev-C++, di
// Code::Blocks...): si cerca nel PATH, poi nelle cartelle dove lo mettono i
// loro programmi di installazione; compila come ./verifica su Linux.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace verifica {

struct Compilatore {
    std::string nome;          // gcc o g++
    std::wstring eseguibile;   // ...\bin\g++.exe
    std::wstring cartella;     // ...\bin: in testa al PATH per compilare e per provare (le sue DLL)
};

// Le cartelle dove si cerca, dopo il PATH, nell'ordine.
std::vector<std::wstring> cartelle_dei_compilatori();

// gcc (per un .c) o g++, se c'e'.
std::optional<Compilatore> trova_compilatore(bool cpp);

struct Compilazione {
    bool riuscita = false;
    std::string messaggi;      // del compilatore (i primi KB), come li ha scritti
    std::string problema;      // perche' non si e' compilato, se non lo dicono i messaggi
    std::wstring eseguibile;
};

// Compila il sorgente (una sua copia, sola, nella cartella).
Compilazione compila(const Compilatore& c, const std::wstring& sorgente, const std::wstring& cartella);

}  // namespace verifica
