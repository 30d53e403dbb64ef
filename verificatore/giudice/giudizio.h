// Il giudice: dice se un caso e' superato e, se no, perche', con un
// suggerimento che nomina il difetto. E' uno solo per ./verifica su Linux e per
// verifica.exe su Windows: ognuno fa girare il programma a modo suo e gli
// porta la Traccia di quello che e' successo, qui giudicata allo stesso modo.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "casi.h"

namespace giudice {

// Come e' finita l'esecuzione.
enum class Fine {
    finito,   // il programma e' terminato da se' (stato, o segnale)
    aspetta,  // aspettava ancora una risposta, e non ce n'erano piu'
    ciclo,    // calcolava da `attesa` secondi senza scrivere ne' aspettare input
    pausa,    // fermo da `attesa` secondi: non scriveva, non calcolava, non aspettava input
    lento,    // il caso e' durato piu' di `durata` secondi
    troppo,   // ha scritto piu' di `uscita` byte
    memoria,  // ha chiesto piu' di `memoria` byte: l'ha fermato chi lo faceva girare (dove il limite non
              // fa fallire l'allocazione, come sotto Wine)
    processi, // ha avviato piu' di `processi` processi: fermato, come per la memoria
};

// Un file che il programma doveva scrivere, come l'ha trovato chi l'ha fatto girare.
struct FileScritto {
    enum class Stato { letto, manca, collegamento, speciale } stato = Stato::manca;
    std::string contenuto;  // se letto: i primi byte (quelli attesi e uno in piu')
};

// Quello che e' successo facendo girare un caso come alla tastiera: ogni
// risposta si batte quando il programma si ferma ad aspettarla (o quando il
// testo che la precede e' gia' tutto li').
struct Traccia {
    std::string uscita;                 // i byte scritti, come sono arrivati (a capo "\r\n", escape...)
    std::vector<std::size_t> attese;    // quanti byte erano arrivati a ogni risposta battuta (e a un'attesa
                                        // dopo l'ultima, se c'e' stata: allora il programma ha avuto la
                                        // fine dell'input, e la traccia va fino a dove si e' fermato)
    bool attese_esatte = true;          // falso se l'uscita puo' arrivare dopo l'attesa (una pipe, con il
                                        // buffer di stdio): allora conta solo quanto e' scritto alla fine
    Fine fine = Fine::finito;
    int stato = 0;                      // lo stato di uscita, se e' finito da se'
    std::string segnale;                // "SIGSEGV"..., se un segnale l'ha interrotto
    bool fermato = false;               // era ancora in vita alla fine: l'ha fermato chi lo faceva girare
    std::string errore;                 // lo standard error (l'inizio)
    double cpu = 0;                     // secondi di CPU
    bool pulisce = false;               // ha pulito lo schermo
    std::size_t non_letto = 0;          // byte delle risposte battute che il programma non ha mai letto
    bool memoria_esaurita = false;      // il kernel ha ucciso un processo: la memoria di tutti insieme era finita
    int pause = 0;                      // volte che system("pause") ha aspettato un tasto (Windows): il suo
                                        // messaggio e' nell'uscita, e si toglie
    std::map<std::string, FileScritto> scritti;
};

// I limiti con cui il programma ha girato, per dirli nei suggerimenti.
struct Limiti {
    double attesa = 3;                    // secondi senza novita' prima di dire "ciclo" o "pausa"
    double durata = 30;                   // secondi per un caso
    long long uscita = 4LL << 20;         // byte di uscita
    double cpu = 5;                       // secondi di CPU
    long long file = 16LL << 20;          // byte di un file scritto
    long long memoria = 512LL << 20;      // byte di memoria
    int processi = 64;                    // processi insieme
};

// Il giudizio di un caso.
struct Giudizio {
    std::string nome;
    bool superato = false;
    std::string esito;                  // "ok", "diverso", "presto", "fermo", ...: per le prove
    std::string suggerimento;           // vuoto se superato
    std::vector<std::string> righe;     // le righe del rapporto sotto il verdetto, note comprese
};

// Quello che si sa del file provato, oltre ai suoi casi.
struct Provato {
    std::vector<Caso> esercizio;        // tutti i casi dell'esercizio
    std::string compilazione;           // i messaggi del compilatore (avvisi compresi), se l'ha compilato la verifica
    std::string nome;                   // il nome dell'esercizio
    bool orologio_fermo = true;         // falso dove l'orologio non si puo' fermare (Windows): i casi con
                                        // l'orologio si giudicano nella forma (forma_casuale)
};

// Il testo che un programma ha scritto su un terminale o una console, come si
// confronta: l'a capo "\r\n" diventa "\n" e le pulizie dello schermo
// (sequenze di escape, salto pagina) si tolgono. `tagli` (in ordine) sono
// posizioni nei byte: diventano le stesse posizioni nel testo. Rende il testo
// e vero se c'era una pulizia dello schermo.
std::pair<std::string, bool> testo_del_terminale(std::string_view byte, std::vector<std::size_t>* tagli = nullptr);

// Il giudizio di ogni caso di un file, nell'ordine: le tracce sono quelle dei
// casi, una per caso; una nota comune a piu' casi si dice una volta sola.
std::vector<Giudizio> giudica(const std::vector<Caso>& casi, const std::vector<Traccia>& tracce,
                              const Limiti& limiti, const Provato& provato = {});

// Il tipo di difetto di un suggerimento: il suggerimento senza i testi citati
// fra « » e senza i numeri, che cambiano da un caso all'altro.
std::string difetto(const std::string& suggerimento);

// Dove piu' casi non superati hanno lo stesso difetto (lo stesso suggerimento,
// a parte i testi citati e i numeri), il primo lo mostra per esteso e dice in
// quanti casi c'e' ("Suggerimento, in tutti i 7 casi: ..."); gli altri
// rimandano a lui ("Lo stesso difetto (vedi sopra).", o "del caso «...»." se
// il caso appena sopra ha un altro difetto) e tengono solo le loro note.
// giudica lo fa gia'.
void raggruppa(std::vector<Giudizio>& giudizi);

// Il suggerimento e l'esito di un caso solo (per le prove dei suggerimenti).
Giudizio giudica_caso(const Caso& caso, const Traccia& traccia, const Limiti& limiti, const Provato& provato = {});

// Dove l'orologio non si ferma, i numeri che vengono dal seme dell'orologio
// (srand(time(NULL))) non si sanno: l'uscita di un esercizio dei numeri casuali
// si controlla nella forma, con la libreria C di Windows (RAND_MAX 32767),
// rispetto alla sessione attesa `testo`. Rende vuoto se la forma va, se no che
// cosa non va; nullopt se l'esercizio non ha una forma.
std::optional<std::string> forma_casuale(std::string_view esercizio, std::string_view testo, std::string_view uscita);

// Che cosa controlla la forma dell'esercizio (vuoto se non ne ha una).
std::string spiega_forma(std::string_view esercizio);

// Perche' un sorgente non si compila, quando i messaggi del compilatore
// mostrano un difetto noto (conio.h, C++ in un file .c...): i suggerimenti,
// forse nessuno. `file` e' il nome del sorgente.
std::vector<std::string> spiega_compilazione(const std::string& messaggi, const std::string& file);

}  // namespace giudice
