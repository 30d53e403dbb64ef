// Come verifica.exe avvia i processi: riprova quello che la volta dopo puo'
// riuscire (sotto Wine carico un processo nuovo a volte non parte, errore 1359),
// non quello che non riuscira' mai.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "lanciatore.h"

namespace {

struct Avvio {
    const char* nome;
    std::vector<DWORD> esiti;  // quello che rende ogni tentativo
    DWORD atteso;
};

TEST(Avvio, RiprovaSoloQuelloCheLaVoltaDopoPuoRiuscire) {
    const Avvio tabella[] = {
        {"riesce subito", {0}, 0},
        {"riesce alla seconda", {ERROR_INTERNAL_ERROR, 0}, 0},
        {"riesce alla terza", {ERROR_INTERNAL_ERROR, ERROR_ACCESS_DENIED, 0}, 0},
        {"non riesce mai: l'ultimo errore",
         {ERROR_INTERNAL_ERROR, ERROR_ACCESS_DENIED, ERROR_NOT_ENOUGH_MEMORY},
         ERROR_NOT_ENOUGH_MEMORY},
        {"il file non c'e'", {ERROR_FILE_NOT_FOUND}, ERROR_FILE_NOT_FOUND},
        {"la cartella non c'e'", {ERROR_PATH_NOT_FOUND}, ERROR_PATH_NOT_FOUND},
        {"non e' un programma", {ERROR_BAD_EXE_FORMAT}, ERROR_BAD_EXE_FORMAT},
        {"e' per un'altra macchina", {ERROR_EXE_MACHINE_TYPE_MISMATCH}, ERROR_EXE_MACHINE_TYPE_MISMATCH},
    };
    for (const Avvio& a : tabella) {
        std::size_t tentativi = 0;
        // .at(): un tentativo di troppo fa fallire la prova
        DWORD esito = verifica::con_riprova([&] { return a.esiti.at(tentativi++); });
        EXPECT_EQ(esito, a.atteso) << a.nome;
        EXPECT_EQ(tentativi, a.esiti.size()) << a.nome;
    }
}

TEST(Avvio, UnFallimentoSenzaErroreNonSembraRiuscito) {
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(verifica::errore_di_windows(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    SetLastError(0);
    EXPECT_NE(verifica::errore_di_windows(), 0u);
}

}  // namespace
