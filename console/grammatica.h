// La grammatica dei numeri, la stessa per le risposte da tastiera e per i
// file di dati.
//
// E' scritta qui, su un buffer di byte, invece di affidarsi a scanf: le
// librerie C dei vari sistemi trattano diversamente i casi limite ("0xg",
// "1e+", "inf", numeri fuori intervallo), e gli esercizi devono comportarsi
// allo stesso modo ovunque.
//
// Intero ("%i"): spazi, segno facoltativo, poi 0x/0X seguito da una cifra
// esadecimale = base 16, altrimenti uno 0 iniziale = base 8, altrimenti base 10.
// Si prendono le cifre finche' valgono nella base: "08" legge 0 e lascia "8",
// "0xg" legge 0 e lascia "xg".
//
// Decimale ("%f"): spazi, segno facoltativo, cifre con un punto facoltativo
// (almeno una cifra), esponente facoltativo (e/E, segno, cifre) preso solo se
// ha almeno una cifra. La virgola ferma il numero. Il valore e' il float piu'
// vicino; "inf" e "nan" non sono numeri.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace console::dettaglio {

// Un flusso di byte letto a blocchi, con qualche byte di anticipo per decidere
// dove finisce un numero. La memoria usata e' costante, qualunque sia la
// lunghezza dell'input.
class Sorgente {
public:
    // riempi(dove, quanti) scrive al piu' quanti byte e ne dice il numero;
    // 0 vuol dire fine dell'input.
    using Riempi = std::function<std::size_t(char* dove, std::size_t quanti)>;

    explicit Sorgente(Riempi riempi, std::size_t capacita = 1 << 16);

    // Il byte alla distanza k dalla posizione corrente (0..255), o -1 se
    // l'input finisce prima. Chiedere oltre la fine accende fine_incontrata().
    int guarda(std::size_t k = 0)
    {
        if (fine_dati_ - inizio_ > k)  // il caso comune, qui in linea: il byte c'e' gia'
            return static_cast<unsigned char>(buffer_[inizio_ + k]);
        return guarda_oltre(k);
    }
    void avanza(std::size_t n = 1) { inizio_ += n; }

    // I byte gia' nel buffer, senza chiederne altri: da dati() a fine(). *fine()
    // vale sempre 0, cosi' chi scorre il buffer in cerca della fine di un numero
    // si ferma li' senza controllare il limite a ogni byte.
    const char* dati() const { return buffer_.get() + inizio_; }
    const char* fine() const { return buffer_.get() + fine_dati_; }

    // Come l'indicatore di fine file del C: acceso dalla prima lettura che ha
    // cercato un byte oltre l'ultimo, e poi resta acceso.
    bool fine_incontrata() const { return fine_; }

private:
    int guarda_oltre(std::size_t k);  // riempie il buffer e riguarda

    Riempi riempi_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacita_;
    std::size_t inizio_ = 0;
    std::size_t fine_dati_ = 0;
    bool esaurita_ = false;
    bool fine_ = false;
};

enum class Esito {
    valore,            // numero letto
    non_numero,        // al posto del numero c'e' altro: non e' stato consumato nulla
    fuori_intervallo,  // numero ben scritto ma non rappresentabile: e' stato consumato
    fine_input,        // dopo gli spazi l'input e' finito
};

bool spazio(int c);

// Salta gli spazi (anche gli a capo); dice se dopo c'e' ancora qualcosa.
bool salta_spazi(Sorgente& s);

Esito leggi_intero(Sorgente& s, int& valore);
Esito leggi_decimale(Sorgente& s, float& valore);

// La lettura veloce di leggi_intero e leggi_decimale, da sola: legge un numero
// dai byte gia' nel buffer quando vi sta tutto e ha la forma piu' comune. Se
// non ci riesce non consuma nulla e non tocca l'indicatore di fine.
bool intero_nel_buffer(Sorgente& s, int& valore);
bool decimale_nel_buffer(Sorgente& s, float& valore);

}  // namespace console::dettaglio
