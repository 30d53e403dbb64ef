// Il dialogo in console degli esercizi sui cicli.
//
// Ogni esercizio usa solo queste poche funzioni, una per tipo di operazione,
// cosi' il suo main.cpp mostra soltanto i messaggi, le risposte e il ciclo:
//
//     scrivi("\nMedia: %.2f", media);          // un messaggio, come printf
//     scrivi_carattere('*');                  // un carattere
//     n = chiedi_intero("\nQuanti numeri? "); // domanda e risposta intera
//     voto = chiedi_decimale("\nVoto --> ");  // domanda e risposta decimale
//     nome = chiedi_parola("\nNome? ");       // domanda e risposta di una parola
//
// Le parti difficili stanno qui dentro:
// - L'uscita passa da un buffer e viene svuotata prima di ogni attesa di
//   input e alla fine del programma: la domanda si vede sempre prima che il
//   programma si fermi ad aspettare, anche attraverso una pipe, e i risultati
//   lunghi escono con poche chiamate al sistema.
// - Una risposta che non e' un numero del tipo chiesto, o un numero fuori
//   intervallo, non viene usata: il resto della riga si scarta, compare
//   "Risposta non valida, riprova" (o "Numero fuori intervallo, riprova") e la
//   stessa domanda viene riproposta.
// - Se l'input finisce prima di una risposta compare "Input terminato" e il
//   programma termina normalmente (stato 0).
// - Se chi legge l'uscita se ne va (una pipe chiusa, "star_grid | head") il
//   programma termina li', in silenzio e con stato 0.
// - I conti interi che uscirebbero dai 32 bit non danno mai valori sbagliati:
//   somma_intera e prodotto_intero avvisano e terminano il programma.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>

#include "formato.h"
#include "grammatica.h"

// Scrive un messaggio: il formato e' quello di printf (%i, %f, %.Nf con N da 0
// a 9, %s, %%; l'elenco in formato.h) ed e' controllato contro i valori durante
// la compilazione. Il testo passa dal buffer dell'uscita, printf no: un printf
// in mezzo a scrivi esce prima di quanto scritto con scrivi e non ancora
// svuotato, cioe' fuori ordine. Un programma usa l'uno o l'altro.
template <class... A>
void scrivi(console::dettaglio::Formato<std::type_identity_t<A>...> formato, const A&... valori);

// Scrive un solo carattere ('*', '\n').
inline void scrivi_carattere(char c);

// Scrive la domanda e legge un intero a 32 bit ("010" vale 8, "0x1F" vale 31).
template <class... A>
int chiedi_intero(console::dettaglio::Formato<std::type_identity_t<A>...> domanda, const A&... valori);

// Scrive la domanda e legge un decimale in singola precisione ("6,5" legge 6:
// la virgola non e' un separatore decimale).
template <class... A>
float chiedi_decimale(console::dettaglio::Formato<std::type_identity_t<A>...> domanda,
                      const A&... valori);

// Scrive la domanda e legge una parola: tutto fino al prossimo spazio o a capo,
// intera per quanto lunga sia.
template <class... A>
std::string chiedi_parola(console::dettaglio::Formato<std::type_identity_t<A>...> domanda,
                          const A&... valori);

// a + b e a * b fra interi a 32 bit. Se il risultato non ci sta, il programma
// scrive "Risultato troppo grande per un numero intero" e termina (stato 0).
inline int somma_intera(int a, int b);
inline int prodotto_intero(int a, int b);

// a + b in singola precisione. Se il risultato non e' piu' un numero finito, il
// programma scrive "Risultato troppo grande per un numero decimale" e termina.
float somma_decimale(float a, float b);

// Pulisce lo schermo del terminale, compresa la parte gia' scorsa in su, cosi'
// che quanto scritto prima non si possa piu' rileggere. Se l'uscita non va a un
// terminale (una pipe, un file) non scrive nulla.
void pulisci_schermo();

// Un file di dati da leggere, aperto per nome nella cartella di lavoro. Legge
// numeri con la stessa grammatica delle risposte da tastiera, a blocchi e con
// memoria costante, come fscanf con "%i" e "%f", e allo stesso modo su ogni
// sistema: la firma UTF-8 (BOM) in testa al file si salta, un byte 0x1A e'
// un dato come un altro anche su Windows, gli a capo CRLF sono spazi.
//
//     FileDati file1("dati.dat");
//     if (!file1.aperto()) ...
//     while (file1.leggi(num)) ...
//     if (file1.fine()) ...      // letto tutto, oppure fermo su un dato non numerico
class FileDati {
public:
    explicit FileDati(const char* nome);
    ~FileDati();
    FileDati(const FileDati&) = delete;
    FileDati& operator=(const FileDati&) = delete;

    // Vero se il file esiste e si puo' leggere (una cartella non si puo' leggere).
    bool aperto() const;

    // Legge il prossimo numero: vero se c'era. Un dato che non e' un numero, o
    // un numero troppo grande, non e' un valore: la lettura non da' nulla e
    // neppure tutte quelle dopo, come quando fscanf si ferma su una parola.
    bool leggi(int& valore);
    bool leggi(float& valore);

    // L'indicatore di fine file: acceso dalla lettura che ha incontrato la fine
    // dei dati, anche quella che ha letto un numero scritto proprio in fondo.
    bool fine() const { return fine_; }

    void chiudi();

private:  // i dettagli: console_dettaglio.h
    template <class T>
    bool leggi_numero(T& valore);

    std::FILE* file_ = nullptr;
    console::dettaglio::SorgenteFile sorgente_;
    // Aperto, non chiuso e non fermo su un dato sbagliato: le tre condizioni
    // in una, perche' la strada veloce le guarda a ogni numero.
    bool leggibile_ = false;
    // L'indicatore di fine. Fermo su un dato sbagliato vuol dire che quel dato
    // e' ancora li': anche se per scartarlo si e' guardato fino in fondo al
    // file, i dati non sono finiti. Cambia solo nella strada lenta, e si tiene
    // qui gia' pronto perche' c'e' chi lo guarda a ogni numero.
    bool fine_ = false;
};

// Come funziona: le definizioni in linea (perche' scrivere e leggere un numero
// non costi una chiamata) e i dettagli che servono a loro.
#include "console_dettaglio.h"
