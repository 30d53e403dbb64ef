// Fuzzing della grammatica dei numeri su una Sorgente: qualunque sequenza di
// byte, data a pezzi di ogni grandezza e con buffer piccoli o grandi, si legge
// fino in fondo senza errori di memoria, ogni lettura consuma qualcosa o dice
// perche' si ferma, e i numeri letti sono quelli di strtol e strtof. Un input
// corto si rilegge con la fine del primo blocco a ogni posizione.
//
// I primi due byte scelgono come leggere, il resto e' l'input:
//   byte 0: grandezza dei pezzi e del buffer;
//   byte 1: bit 0 = come la tastiera (dopo una risposta sbagliata si scarta la
//           riga e si va avanti) o come un file (ci si ferma); i bit 1..7 dicono
//           a turno se la lettura successiva e' intera (0) o decimale (1).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "grammatica.h"
#include "oracolo.h"
#include "su_stringa.h"

using namespace console::dettaglio;

namespace {

constexpr std::size_t pezzi[] = {1, 2, 3, 5, 7, 64, 4096, 1 << 16};
constexpr std::size_t capacita[] = {4, 5, 8, 64, 1 << 16};  // 4: il minimo che la grammatica chiede

// Legge tutto t e confronta ogni lettura con la libreria C. Il primo
// riempimento da' al piu' `primo` byte, i successivi al piu' `pezzo`.
void leggi_tutto(const std::string& t, std::size_t primo, std::size_t pezzo, std::size_t cap, bool tastiera,
                 unsigned tipi)
{
    SuStringa s(t, pezzo, cap, primo);

    std::size_t pos = 0;  // dove deve essere la sorgente
    bool fine = false;    // l'indicatore di fine, come deve essere
    for (unsigned lettura = 0;; ++lettura) {
        VERIFICA(lettura <= t.size() + 1, t, pos);  // ogni giro consuma o si ferma
        const bool decimale = (tipi >> (lettura % 7)) & 1;
        oracolo::Atteso a = decimale ? oracolo::decimale(t, pos) : oracolo::intero(t, pos);
        Esito e;
        if (decimale) {
            float v = -777;
            e = leggi_decimale(s, v);
            VERIFICA(e == a.esito, t, pos);
            if (e == Esito::valore)
                VERIFICA(oracolo::stessi_bit(v, a.decimale), t, pos);
        } else {
            int v = -777;
            e = leggi_intero(s, v);
            VERIFICA(e == a.esito, t, pos);
            if (e == Esito::valore)
                VERIFICA(v == a.intero, t, pos);
        }
        VERIFICA(a.dopo > pos || e == Esito::non_numero || e == Esito::fine_input, t, pos);
        pos = a.dopo;

        // L'indicatore di fine: acceso se la lettura e' arrivata in fondo,
        // spento se non ci e' andata vicino (guarda avanti al piu' 2 byte).
        if (pos == t.size())
            fine = true;
        if (fine)
            VERIFICA(s.fine_incontrata(), t, pos);
        else if (pos + 2 < t.size())
            VERIFICA(!s.fine_incontrata(), t, pos);
        fine = s.fine_incontrata();

        // La sorgente e' proprio li': i prossimi byte sono quelli del testo.
        for (std::size_t k = 0; k < 3 && pos + k < t.size(); ++k)
            VERIFICA(s.guarda(k) == static_cast<unsigned char>(t[pos + k]), t, pos);

        if (e == Esito::fine_input)
            break;
        if (e == Esito::non_numero || e == Esito::fuori_intervallo) {
            if (!tastiera)
                break;
            // Come dopo una risposta sbagliata: via il resto della riga.
            for (;;) {
                int c = s.guarda();
                if (c == -1) {
                    fine = true;
                    break;
                }
                s.avanza();
                ++pos;
                if (c == '\n')
                    break;
            }
            VERIFICA(pos <= t.size(), t, pos);
        }
    }

    // Quello che resta nella sorgente e' esattamente il resto del testo.
    VERIFICA(s.resto() == t.substr(pos), t, pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    if (n < 2)
        return 0;
    const std::size_t pezzo = pezzi[dati[0] % 8];
    const std::size_t cap = capacita[(dati[0] / 8) % 5];
    const bool tastiera = (dati[1] & 1) != 0;
    const unsigned tipi = dati[1] >> 1;
    const std::string t(reinterpret_cast<const char*>(dati) + 2, n - 2);

    leggi_tutto(t, pezzo, pezzo, cap, tastiera, tipi);

    // La lettura veloce, dentro il buffer, vale solo per un numero che vi sta
    // tutto, con il byte che lo chiude: la fine del primo blocco cade qui a ogni
    // posizione del testo, cosi' ogni numero la incontra a ogni distanza.
    if (t.size() <= 128)
        for (std::size_t primo = 1; primo <= t.size(); ++primo)
            leggi_tutto(t, primo, pezzo, std::max<std::size_t>(cap, 256), tastiera, tipi);
    return 0;
}
