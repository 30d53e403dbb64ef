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

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace console::dettaglio {

// Un flusso di byte letto a blocchi, con qualche byte di anticipo per decidere
// dove finisce un numero. La memoria usata e' costante, qualunque sia la
// lunghezza dell'input. Da dove vengono i byte lo dice chi ne deriva, con
// riempi().
class Sorgente {
public:
    // La grammatica guarda al piu' 3 byte oltre quello corrente ("-0x1"): il
    // buffer deve tenerne almeno 4, o un riempimento chiederebbe 0 byte e lo
    // prenderebbe per la fine dell'input. Una capacita' piu' piccola vale 4.
    static constexpr std::size_t anticipo_massimo = 3;
    static constexpr std::size_t capacita_minima = anticipo_massimo + 1;

    explicit Sorgente(std::size_t capacita = 1 << 16);
    virtual ~Sorgente() = default;
    Sorgente(const Sorgente&) = delete;  // punto_ e fine_dati_ puntano nel proprio buffer
    Sorgente& operator=(const Sorgente&) = delete;

    // Il byte alla distanza k dalla posizione corrente (0..anticipo_massimo),
    // o -1 se l'input finisce prima. Chiedere oltre la fine accende
    // fine_incontrata().
    int guarda(std::size_t k = 0)
    {
        if (static_cast<std::size_t>(fine_dati_ - punto_) > k)  // il caso comune, qui in linea: il byte c'e' gia'
            return static_cast<unsigned char>(punto_[k]);
        return guarda_oltre(k);
    }
    void avanza(std::size_t n = 1) { punto_ += n; }

    // I byte gia' nel buffer, senza chiederne altri: da dati() a fine_buffer().
    // *fine_buffer() vale sempre 0, cosi' chi scorre il buffer in cerca della
    // fine di un numero si ferma li' senza controllare il limite a ogni byte.
    const char* dati() const { return punto_; }
    const char* fine_buffer() const { return fine_dati_; }

    // Come l'indicatore di fine file del C: acceso dalla prima lettura che ha
    // cercato un byte oltre l'ultimo, e poi resta acceso.
    bool fine_incontrata() const { return fine_; }

protected:
    // Scrive in dove al piu' quanti byte e ne dice il numero; 0 vuol dire fine
    // dell'input.
    virtual std::size_t riempi(char* dove, std::size_t quanti) = 0;

private:
    int guarda_oltre(std::size_t k);  // riempie il buffer e riguarda

    std::string buffer_;  // capacita_ byte di dati, piu' lo 0 che li chiude
    std::size_t capacita_;
    // Il punto a cui si e' arrivati e la fine dei dati nel buffer, come
    // puntatori: chi legge un numero dopo l'altro parte subito da li'.
    char* punto_;
    char* fine_dati_;
    bool esaurita_ = false;
    bool fine_ = false;
};

// Una sorgente su un file aperto. I primi byte, letti prima per guardare se il
// file comincia con una firma, vengono dati prima degli altri.
//
// Si legge a blocchi di questa misura. Un blocco grande rende la lettura di un
// file enorme veloce quanto la cache del disco, con poche chiamate al sistema;
// la memoria resta quella del blocco, che sta ancora nella cache del processore.
inline constexpr std::size_t blocco_file_dati = 1 << 18;

class SorgenteFile final : public Sorgente {
public:
    SorgenteFile() : Sorgente(blocco_file_dati) {}
    std::FILE* file = nullptr;
    std::string primi;

private:
    std::size_t riempi(char* dove, std::size_t quanti) override;
};

enum class Esito {
    valore,            // numero letto
    non_numero,        // al posto del numero c'e' altro: non e' stato consumato nulla
    fuori_intervallo,  // numero ben scritto ma non rappresentabile: e' stato consumato
    fine_input,        // dopo gli spazi l'input e' finito
};

constexpr bool spazio(int c);

// Salta gli spazi (anche gli a capo); dice se dopo c'e' ancora qualcosa.
bool salta_spazi(Sorgente& s);

Esito leggi_intero(Sorgente& s, int& valore);
Esito leggi_decimale(Sorgente& s, float& valore);

// La lettura veloce di leggi_intero e leggi_decimale, da sola: legge un numero
// dai byte gia' nel buffer quando vi sta tutto e ha la forma piu' comune. Se
// non ci riesce non consuma nulla e non tocca l'indicatore di fine.
inline bool intero_nel_buffer(Sorgente& s, int& valore);
inline bool decimale_nel_buffer(Sorgente& s, float& valore);

// ---------------------------------------------------------------------------
// Da qui in giu' solo dettagli: la strada veloce e' qui, in linea, perche' chi
// legge un file lunghissimo la usa per ogni numero, e cosi' il compilatore la
// stende dentro il suo ciclo.
//
// Quasi sempre il numero intero e' gia' nel buffer: lo si legge li' dentro,
// senza chiedere i byte uno per uno alla sorgente. Va bene solo se il byte
// che chiude il numero e' anche lui nel buffer (altrimenti il numero potrebbe
// continuare nel prossimo blocco) e solo per le forme semplici: in base 10 e
// senza esponente. Tutto il resto, e ogni numero che la strada veloce non sa
// finire, passa per la strada lenta, che riparte dallo stesso punto: la
// strada veloce consuma qualcosa solo quando ha letto un valore.
//
// In un file vero il segno cambia a caso da un numero all'altro: un salto che
// ne dipende il processore lo sbaglia un numero si' e uno no, e ogni volta
// perde piu' di quanto costa leggere un numero corto. Per questo il segno non
// decide nessun salto: entra nei conti.

constexpr bool spazio(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');  // \t \n \v \f \r
}

// Gli stessi spazi in una tabella: nel ciclo che li salta davanti a ogni
// numero, un solo confronto per byte invece di due.
inline constexpr auto tabella_spazi = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = spazio(c);
    return t;
}();

inline bool cifra_decimale(int c)
{
    return c >= '0' && c <= '9';
}

// Le cifre decimali all'inizio di p: dice quante sono e le aggiunge in coda a
// valore (esatto se in tutto non sono piu' di 19; oltre non conta: modulo
// 2^64). Si ferma al piu' tardi sullo 0 che segue i dati del buffer: nessun
// controllo del limite a ogni byte.
inline std::size_t cifre_decimali(const char* p, std::uint64_t& valore)
{
    const char* q = p;
    std::uint64_t v = valore;  // le cifre si aggiungono in coda a quelle che ci sono
    for (unsigned d; (d = static_cast<unsigned char>(*q) - static_cast<unsigned>('0')) < 10; ++q)
        v = v * 10 + d;
    valore = v;
    return static_cast<std::size_t>(q - p);
}

// Gli spazi e il segno, sui byte del buffer: p si ferma sul primo byte dopo.
inline const char* salta_spazi_e_segno(const char* p, bool& negativo)
{
    while (tabella_spazi[static_cast<unsigned char>(*p)])
        ++p;
    negativo = *p == '-';
    return p + (negativo | (*p == '+'));
}

inline bool intero_nel_buffer(Sorgente& s, int& valore)
{
    bool negativo;
    const char* p = salta_spazi_e_segno(s.dati(), negativo);
    std::uint64_t modulo = 0;
    std::size_t n;
    if (*p >= '1' && *p <= '9') {
        n = cifre_decimali(p, modulo);
    } else if (*p == '0' && !cifra_decimale(static_cast<unsigned char>(p[1])) && p[1] != 'x' && p[1] != 'X') {
        n = 1;  // uno 0 da solo; con altre cifre o una x dopo e' ottale o esadecimale
    } else {
        return false;
    }
    // il limite e' 2^31 con il segno meno, 2^31 - 1 senza
    if (p + n >= s.fine_buffer() || n > 10 || modulo > 2147483647u + std::uint64_t{negativo})
        return false;
    // -modulo o modulo
    valore = static_cast<int>(static_cast<long long>(modulo) * (1 - 2 * static_cast<long long>(negativo)));
    s.avanza(static_cast<std::size_t>(p + n - s.dati()));
    return true;
}

// Un decimale come 7.25: se le cifre, senza il punto, sono al piu' 10 e fanno
// un intero m fino a 2^24, m e 10^k sono float esatti e la divisione da'
// proprio il float piu' vicino al numero scritto.
inline bool decimale_nel_buffer(Sorgente& s, float& valore)
{
    if constexpr (FLT_EVAL_METHOD != 0)  // i conti in float si farebbero con piu' precisione
        return false;
    static constexpr float potenze[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    bool negativo;
    const char* p = salta_spazi_e_segno(s.dati(), negativo);
    std::uint64_t m = 0;  // tutte le cifre, prima e dopo il punto
    const std::size_t n_intera = cifre_decimali(p, m);
    if (n_intera == 0)  // anche .5 va per la strada lenta
        return false;
    p += n_intera;
    std::size_t n_frazione = 0;
    if (*p == '.') {
        n_frazione = cifre_decimali(p + 1, m);
        p += 1 + n_frazione;
    }
    // al piu' 10 cifre: m non trabocca e 10^n_frazione e' fra le potenze
    if (p >= s.fine_buffer() || *p == 'e' || *p == 'E' || n_intera + n_frazione > 10 || m > (1u << 24))
        return false;
    // -v o v (anche -0 resta -0)
    valore = static_cast<float>(m) / potenze[n_frazione] * (1.0f - 2.0f * static_cast<float>(negativo));
    s.avanza(static_cast<std::size_t>(p - s.dati()));
    return true;
}

}  // namespace console::dettaglio
