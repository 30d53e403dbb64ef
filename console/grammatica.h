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
#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

    // La grammatica guarda al piu' 3 byte oltre quello corrente ("-0x1"): il
    // buffer deve tenerne almeno 4, o un riempimento chiederebbe 0 byte e lo
    // prenderebbe per la fine dell'input. Una capacita' piu' piccola vale 4.
    static constexpr std::size_t anticipo_massimo = 3;
    static constexpr std::size_t capacita_minima = anticipo_massimo + 1;

    explicit Sorgente(Riempi riempi, std::size_t capacita = 1 << 16);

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
    // fine di un numero si ferma li' senza controllare il limite a ogni byte;
    // e dopo quello ci sono ancora margine_lettura byte che si possono leggere
    // (valori qualsiasi), cosi' le cifre si guardano anche otto alla volta.
    const char* dati() const { return punto_; }
    const char* fine_buffer() const { return fine_dati_; }
    static constexpr std::size_t margine_lettura = 16;

    // Come l'indicatore di fine file del C: acceso dalla prima lettura che ha
    // cercato un byte oltre l'ultimo, e poi resta acceso.
    bool fine_incontrata() const { return fine_; }

private:
    int guarda_oltre(std::size_t k);  // riempie il buffer e riguarda

    Riempi riempi_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacita_;
    // Il punto a cui si e' arrivati e la fine dei dati nel buffer, come
    // puntatori: chi legge un numero dopo l'altro parte subito da li'.
    char* punto_;
    char* fine_dati_;
    bool esaurita_ = false;
    bool fine_ = false;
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
// In un file vero i segni e le lunghezze dei numeri cambiano a caso da uno
// all'altro: un salto che dipende dal segno o dal numero di cifre il
// processore lo sbaglia spesso, e ogni volta perde piu' di quanto costa
// leggere un numero corto. Per questo la strada veloce non ne ha: il segno
// entra nei conti, e le cifre si trovano e si convertono otto alla volta.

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

// Otto byte da p in una sola lettura, il primo nel byte meno significativo
// anche su un processore che li mette al contrario.
inline std::uint64_t otto_byte(const char* p)
{
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t rovescio = 0;
        for (int i = 0; i < 8; ++i, x >>= 8)
            rovescio = (rovescio << 8) | (x & 0xFF);
        x = rovescio;
    }
    return x;
}

inline constexpr std::uint64_t ogni_byte(std::uint8_t b)
{
    return 0x0101010101010101ULL * b;
}

// Il valore delle cifre 0..9 negli otto byte di x, la prima nel byte meno
// significativo: si uniscono a coppie, poi a quattro, poi a otto.
inline std::uint64_t valore_di_otto_cifre(std::uint64_t x)
{
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFULL;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFULL;
    return (x * 10000 + (x >> 32)) & 0xFFFFFFFFULL;
}

// Quante cifre decimali ci sono all'inizio degli otto byte di x (8 se lo sono
// tutti), con x ^ '0' in ogni byte: le cifre sono i byte che valgono 0..9, cioe'
// quelli che restano sotto 16 anche con 6 in piu'. Il riporto di +6 esce solo
// da un byte che non e' una cifra e va verso quelli dopo: il primo che non e'
// una cifra si trova sempre giusto.
inline std::size_t cifre_iniziali(std::uint64_t x)
{
    // un bit in fondo a ogni byte che non e' una cifra, e uno nel bit 63:
    // countr_zero conta fino al primo, e per otto cifre arriva a 63
    const std::uint64_t non_cifre = (((x | (x + ogni_byte(6))) >> 4) & ogni_byte(0x0F)) | (1ULL << 63);
    return (static_cast<unsigned>(std::countr_zero(non_cifre)) + 1) / 8;
}

// Le cifre decimali all'inizio dei 16 byte a (i primi otto) e b, contate e
// convertite senza salti: dice quante sono (fino a 16; di piu' conta come 16)
// e, se non sono piu' di 10, mette in valore il numero che fanno.
inline std::size_t cifre_decimali(std::uint64_t a, std::uint64_t b, std::uint64_t& valore)
{
    a ^= ogni_byte('0');
    b ^= ogni_byte('0');
    const std::size_t n_a = cifre_iniziali(a);
    const std::size_t n_b = cifre_iniziali(b) & (0 - (n_a / 8));  // contano solo dopo otto cifre in a
    // Le n_a cifre di a in cima, con zeri davanti (due spostamenti: con n_a = 0
    // uno solo sarebbe di 64 bit); di b bastano le prime due cifre, le sole che
    // possono servire a un numero di 10.
    const std::uint64_t alte = valore_di_otto_cifre((a << (4 * (8 - n_a))) << (4 * (8 - n_a)));
    const std::size_t n_basse = n_b < 2 ? n_b : 2;
    const std::uint64_t basse = ((b & 0xFFFF) << (8 * (2 - n_basse))) & 0xFFFF;
    static constexpr std::uint64_t potenze[] = {1, 10, 100};
    valore = alte * potenze[n_basse] + (basse & 0xFF) * 10 + (basse >> 8);
    return n_a + n_b;
}

// Lo stesso sui 16 byte da p (p al piu' sullo 0 che chiude i dati del buffer,
// dopo il quale c'e' il margine): si ferma al piu' tardi su quello 0.
inline std::size_t cifre_decimali(const char* p, std::uint64_t& valore)
{
    return cifre_decimali(otto_byte(p), otto_byte(p + 8), valore);
}

// Gli spazi, il segno e le cifre che lo seguono, sui byte del buffer: dice dove
// cominciano le cifre. Le cifre si leggono subito, sia da dopo il segno sia da
// dove sarebbero senza, e poi si sceglie: cosi' non si aspetta di sapere se il
// segno c'e'. Dopo gli spazi p e' al piu' sullo 0 che chiude i dati, e dopo
// quello si leggono 16 byte: il margine del buffer.
inline const char* segno_e_cifre(const char* p, bool& negativo, std::size_t& n, std::uint64_t& valore)
{
    while (tabella_spazi[static_cast<unsigned char>(*p)])
        ++p;
    const std::uint64_t a = otto_byte(p), b = otto_byte(p + 8), a1 = otto_byte(p + 1), b1 = otto_byte(p + 9);
    negativo = *p == '-';
    const bool segno = negativo | (*p == '+');
    n = cifre_decimali(segno ? a1 : a, segno ? b1 : b, valore);
    return p + segno;
}

inline bool intero_nel_buffer(Sorgente& s, int& valore)
{
    bool negativo;
    std::size_t n;
    std::uint64_t modulo;
    const char* p = segno_e_cifre(s.dati(), negativo, n, modulo);
    // Nessuna cifra, o uno 0 seguito da altre cifre o da una x (ottale o
    // esadecimale), o il resto: la strada lenta.
    const bool ottale_o_esadecimale = *p == '0' && (n > 1 || p[1] == 'x' || p[1] == 'X');
    if (n == 0 || ottale_o_esadecimale || p + n >= s.fine_buffer() || n > 10 ||
        modulo > 2147483647u + std::uint64_t{negativo})
        return false;
    // -modulo o modulo, senza un salto sul segno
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
    bool negativo;
    std::size_t n_intera;
    std::uint64_t intera, frazione;
    const char* p = segno_e_cifre(s.dati(), negativo, n_intera, intera);
    // Con il punto o senza, le stesse operazioni: senza, dopo la parte intera
    // non ci sono cifre e la frazione ne ha 0.
    p += n_intera;
    p += *p == '.';
    const std::size_t n_frazione = cifre_decimali(p, frazione);
    p += n_frazione;
    // almeno una cifra prima del punto (anche .5 va per la strada lenta) e al
    // piu' 10 in tutto: m non trabocca e 10^n_frazione e' fra le potenze
    if (n_intera == 0 || p >= s.fine_buffer() || *p == 'e' || *p == 'E' || n_intera + n_frazione > 10)
        return false;
    static constexpr std::uint64_t potenze_intere[] = {1,      10,      100,      1000,      10000,      100000,
                                                       1000000, 10000000, 100000000, 1000000000, 10000000000};
    static constexpr float potenze[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const std::uint64_t m = intera * potenze_intere[n_frazione] + frazione;
    if (m > (1u << 24))
        return false;
    // -v o v, senza un salto sul segno (anche -0 resta -0)
    valore = static_cast<float>(m) / potenze[n_frazione] * (1.0f - 2.0f * static_cast<float>(negativo));
    s.avanza(static_cast<std::size_t>(p - s.dati()));
    return true;
}

}  // namespace console::dettaglio
