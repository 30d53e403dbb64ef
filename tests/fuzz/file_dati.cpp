// Fuzzing di FileDati su un file vero: qualunque contenuto si legge senza
// errori di memoria e in un numero finito di letture; i valori sono quelli di
// strtol e strtof; la prima lettura che non da' valore ferma anche tutte le
// successive; l'indicatore di fine si comporta come quello del C (acceso dalla
// lettura che incontra la fine, mai prima), salvo che resta spento quando la
// lettura si e' fermata su un dato sbagliato; la firma UTF-8 (BOM) in testa al
// file si salta.
//
// Il byte 0 dice a turno se la lettura successiva e' intera (bit 0) o decimale
// (bit 1); il resto e' il contenuto del file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console.h"
#include "oracolo.h"

namespace {

// Un solo file temporaneo per processo, riscritto a ogni prova.
const std::string& nome_file()
{
    static const std::string nome = [] {
        const char* cartella = std::getenv("TMPDIR");
        std::string modello = std::string(cartella && *cartella ? cartella : "/tmp") + "/file_dati_XXXXXX";
        int fd = ::mkstemp(modello.data());
        if (fd < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        ::close(fd);
        std::atexit([] { std::remove(nome_file().c_str()); });
        return modello;
    }();
    return nome;
}

// Scrive t nel file e lo legge tutto con FileDati, confrontando ogni lettura
// con la libreria C.
void leggi_file(const std::string& t, unsigned tipi)
{
    std::FILE* f = std::fopen(nome_file().c_str(), "wb");
    if (f == nullptr || std::fwrite(t.data(), 1, t.size(), f) != t.size() || std::fclose(f) != 0) {
        std::perror(nome_file().c_str());
        std::abort();
    }

    FileDati file(nome_file().c_str());
    VERIFICA(file.aperto(), t, 0);
    VERIFICA(!file.fine(), t, 0);

    // La firma UTF-8 in testa al file non e' un dato: FileDati la salta.
    std::size_t pos = t.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    bool fine = false;
    unsigned lettura = 0;
    for (;; ++lettura) {
        VERIFICA(lettura <= t.size(), t, pos);  // ogni valore consuma almeno un byte
        const bool decimale = (tipi >> (lettura % 8)) & 1;
        oracolo::Atteso a = decimale ? oracolo::decimale(t, pos) : oracolo::intero(t, pos);
        bool letto;
        if (decimale) {
            float v = -777;
            letto = file.leggi(v);
            if (letto)
                VERIFICA(oracolo::stessi_bit(v, a.decimale), t, pos);
        } else {
            int v = -777;
            letto = file.leggi(v);
            if (letto)
                VERIFICA(v == a.intero, t, pos);
        }
        VERIFICA(letto == (a.esito == oracolo::Esito::valore), t, pos);
        pos = a.dopo;
        if (a.esito == oracolo::Esito::non_numero || a.esito == oracolo::Esito::fuori_intervallo) {
            // Fermo su un dato sbagliato: quel dato e' ancora li', i dati non sono finiti.
            VERIFICA(!file.fine(), t, pos);
            break;
        }
        if (pos == t.size())
            fine = true;
        if (fine)
            VERIFICA(file.fine(), t, pos);
        else if (pos + 2 < t.size())
            VERIFICA(!file.fine(), t, pos);
        if (!letto)
            break;
        fine = file.fine();
    }

    // Fermo: le letture dopo non danno piu' nulla e non cambiano l'indicatore.
    const bool indicatore = file.fine();
    int i = 5;
    float x = 5;
    VERIFICA(!file.leggi(i) && i == 5, t, pos);
    VERIFICA(!file.leggi(x) && x == 5, t, pos);
    VERIFICA(file.fine() == indicatore, t, pos);
    file.chiudi();
    VERIFICA(!file.aperto() && !file.leggi(i), t, pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    if (n < 1)
        return 0;
    const unsigned tipi = dati[0];
    const std::string t(reinterpret_cast<const char*>(dati) + 1, n - 1);
    leggi_file(t, tipi);

    // Di nuovo, dopo tanti spazi quanti servono perche' la fine del primo blocco
    // letto dal file cada a meta' del contenuto: un numero li' si legge in due
    // riprese, e quelli prima con la lettura veloce fino a ridosso della fine.
    constexpr std::size_t blocco = console::dettaglio::blocco_file_dati;
    if (t.size() / 2 < blocco)
        leggi_file(std::string(blocco - t.size() / 2, ' ') + t, tipi);
    return 0;
}
