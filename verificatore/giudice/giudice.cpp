// Il giudice per ./verifica su Linux: legge da standard input le tracce dei
// casi di un file (come le ha raccolte verificatore/terminale.py) e scrive su
// standard output il giudizio di ogni caso, in JSON.
//
//     giudice CASI.TXT < tracce
//
// Le tracce, una voce per riga ("<n>" seguito da a capo e n byte dove c'e'
// un testo):
//     limiti ATTESA DURATA USCITA CPU FILE MEMORIA
//     sorgente <n>                 il nome del file provato, se e' un sorgente
//     compilazione <n>             i messaggi del compilatore
//     caso INDICE                  (nel casi.txt, da 0: comincia una traccia)
//     uscita <n>                   il testo scritto
//     attese K O1 ... OK           quanto era scritto a ogni attesa di una risposta
//     fine finito|aspetta|ciclo|pausa|lento|troppo
//     stato N | segnale NOME | fermato | pulisce | cpu SECONDI
//     errore <n>                   lo standard error
//     non_letto N                  byte delle risposte che il programma non ha letto
//     inesatte                     le attese non dicono quanto era scritto (una pipe)
//     memoria_esaurita             il kernel ha ucciso un processo: memoria finita
//     pause N                      volte che system("pause") ha aspettato un tasto
//     scritto NOME letto|manca|collegamento|speciale <n>
// Il giudizio: {"compilazione": [suggerimenti, se il sorgente non si compila
// per un difetto noto], "casi": [{"nome": ..., "superato": ..., "esito": ...,
// "suggerimento": ..., "difetto": il suo tipo, "righe": [...]}, ...]}, un caso
// per traccia; un difetto comune a piu' casi e' spiegato per esteso nel primo.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "casi.h"
#include "giudizio.h"

namespace {

using giudice::Fine;
using giudice::FileScritto;

std::string json(const std::string& s) {
    std::string fuori = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            fuori += '\\';
            fuori += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            fuori += buf;
        } else {
            fuori += c;
        }
    }
    return fuori + "\"";
}

[[noreturn]] void guasto(const std::string& perche) {
    std::cerr << "giudice: " << perche << "\n";
    std::exit(2);
}

std::string byte(std::istream& in, std::istringstream& riga) {
    std::size_t n = 0;
    if (!(riga >> n))
        guasto("manca la lunghezza di un testo");
    std::string testo(n, '\0');
    if (n > 0 && !in.read(testo.data(), static_cast<std::streamsize>(n)))
        guasto("un testo finisce prima della sua lunghezza");
    std::string resto;
    std::getline(in, resto);  // l'a capo dopo il testo
    return testo;
}

Fine fine_di(const std::string& parola) {
    if (parola == "finito") return Fine::finito;
    if (parola == "aspetta") return Fine::aspetta;
    if (parola == "ciclo") return Fine::ciclo;
    if (parola == "pausa") return Fine::pausa;
    if (parola == "lento") return Fine::lento;
    if (parola == "troppo") return Fine::troppo;
    guasto("fine sconosciuta: " + parola);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        guasto("uso: giudice CASI.TXT < tracce");
    std::ifstream file(argv[1], std::ios::binary);
    if (!file)
        guasto(std::string("non si apre ") + argv[1]);
    std::string testo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<giudice::Caso> tutti;
    try {
        tutti = giudice::leggi_casi(testo, argv[1]);
    } catch (const giudice::CasiIllegibili& e) {
        guasto(e.what());
    }

    giudice::Limiti limiti;
    giudice::Provato provato;
    provato.esercizio = tutti;
    std::string sorgente;
    std::vector<giudice::Caso> casi;
    std::vector<giudice::Traccia> tracce;
    std::string riga;
    while (std::getline(std::cin, riga)) {
        std::istringstream r(riga);
        std::string voce;
        r >> voce;
        if (voce == "limiti") {
            r >> limiti.attesa >> limiti.durata >> limiti.uscita >> limiti.cpu >> limiti.file >> limiti.memoria;
            continue;
        }
        if (voce == "sorgente") {
            sorgente = byte(std::cin, r);
            continue;
        }
        if (voce == "compilazione") {
            provato.compilazione = byte(std::cin, r);
            continue;
        }
        if (voce == "caso") {
            std::size_t indice = tutti.size();
            r >> indice;
            if (indice >= tutti.size())
                guasto("caso " + std::to_string(indice) + " fuori dai " + std::to_string(tutti.size()) + " del file");
            casi.push_back(tutti[indice]);
            tracce.emplace_back();
            continue;
        }
        if (voce.empty())
            continue;
        if (tracce.empty())
            guasto("una voce prima del primo caso: " + voce);
        giudice::Traccia& t = tracce.back();
        if (voce == "uscita") {
            t.uscita = byte(std::cin, r);
        } else if (voce == "attese") {
            std::size_t k = 0, o = 0;
            r >> k;
            for (std::size_t j = 0; j < k && r >> o; j++)
                t.attese.push_back(o);
        } else if (voce == "fine") {
            std::string parola;
            r >> parola;
            t.fine = fine_di(parola);
        } else if (voce == "stato") {
            r >> t.stato;
        } else if (voce == "segnale") {
            r >> t.segnale;
        } else if (voce == "fermato") {
            t.fermato = true;
        } else if (voce == "pulisce") {
            t.pulisce = true;
        } else if (voce == "non_letto") {
            r >> t.non_letto;
        } else if (voce == "memoria_esaurita") {
            t.memoria_esaurita = true;
        } else if (voce == "inesatte") {
            t.attese_esatte = false;
        } else if (voce == "pause") {
            r >> t.pause;
        } else if (voce == "cpu") {
            r >> t.cpu;
        } else if (voce == "errore") {
            t.errore = byte(std::cin, r);
        } else if (voce == "scritto") {
            std::string nome, stato;
            r >> nome >> stato;
            FileScritto f;
            f.stato = stato == "letto" ? FileScritto::Stato::letto
                      : stato == "collegamento" ? FileScritto::Stato::collegamento
                      : stato == "speciale" ? FileScritto::Stato::speciale
                                            : FileScritto::Stato::manca;
            f.contenuto = byte(std::cin, r);
            t.scritti[nome] = f;
        } else {
            guasto("voce sconosciuta: " + voce);
        }
    }

    std::string fuori = "{\"compilazione\": [";
    std::vector<std::string> spiegazioni = giudice::spiega_compilazione(provato.compilazione, sorgente);
    for (std::size_t k = 0; k < spiegazioni.size(); k++)
        fuori += (k ? ", " : "") + json(spiegazioni[k]);
    fuori += "],\n\"casi\": [";
    bool primo = true;
    for (const giudice::Giudizio& g : giudice::giudica(casi, tracce, limiti, provato)) {
        if (!primo)
            fuori += ",\n";
        primo = false;
        fuori += "{\"nome\": " + json(g.nome) + ", \"superato\": " + (g.superato ? "true" : "false") +
                 ", \"esito\": " + json(g.esito) + ", \"suggerimento\": " + json(g.suggerimento) +
                 ", \"difetto\": " + json(giudice::difetto(g.suggerimento)) + ", \"righe\": [";
        for (std::size_t k = 0; k < g.righe.size(); k++)
            fuori += (k ? ", " : "") + json(g.righe[k]);
        fuori += "]}";
    }
    std::cout << fuori << "]}\n";
    return 0;
}
