// La grammatica dei numeri: i casi limite, la lettura a blocchi e il confronto
// con la libreria C sui numeri ben scritti.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

#include "grammatica.h"
#include "su_stringa.h"

using namespace console::dettaglio;

namespace {

// Un caso: l'ingresso, che cosa deve dare la lettura e che cosa deve restare.
template <class T>
struct Caso {
    const char* ingresso;
    Esito esito;
    T valore;
    const char* resto;
};

// Nel nome delle prove l'ingresso, scritto come nel sorgente: gli stessi nomi
// a ogni compilazione.
template <class T>
void PrintTo(const Caso<T>& c, std::ostream* os)
{
    *os << '"';
    for (const char* p = c.ingresso; *p; ++p) {
        switch (*p) {
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        case '\v': *os << "\\v"; break;
        case '\f': *os << "\\f"; break;
        default: *os << *p;
        }
    }
    *os << '"';
}

Esito leggi(Sorgente& s, int& v)
{
    return leggi_intero(s, v);
}

Esito leggi(Sorgente& s, float& v)
{
    return leggi_decimale(s, v);
}

// Ogni caso a pezzi di ogni grandezza e con buffer di ogni misura (1 e' sotto
// il minimo: la sorgente ne tiene comunque quanti la grammatica ne guarda), sia
// con il buffer ancora vuoto, che fa partire la lettura dalla strada lenta, sia
// gia' riempito, come dopo un numero: la strada veloce.
template <class T>
void valore_e_resto(const Caso<T>& c)
{
    for (std::size_t capacita : {std::size_t{1}, std::size_t{8}, std::size_t{1} << 16}) {
        for (std::size_t pezzo : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 16}) {
            SuStringa in(c.ingresso, pezzo, capacita);
            if (pezzo > 1)
                in.guarda();
            T v = -777;
            EXPECT_EQ(leggi(in, v), c.esito) << c.ingresso << " pezzi da " << pezzo << ", buffer di " << capacita;
            if (c.esito == Esito::valore) {
                EXPECT_EQ(v, c.valore) << c.ingresso;
                EXPECT_EQ(std::signbit(v), std::signbit(c.valore)) << c.ingresso;
            }
            EXPECT_EQ(in.resto(), c.resto) << c.ingresso << " pezzi da " << pezzo << ", buffer di " << capacita;
        }
    }
}

using CasoIntero = Caso<int>;
using CasoDecimale = Caso<float>;

class Interi : public ::testing::TestWithParam<CasoIntero> {};
class Decimali : public ::testing::TestWithParam<CasoDecimale> {};

TEST_P(Interi, ValoreERestoDellIngresso)
{
    valore_e_resto(GetParam());
}

TEST_P(Decimali, ValoreERestoDellIngresso)
{
    valore_e_resto(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    CasiLimite, Interi,
    ::testing::Values(CasoIntero{"42\n", Esito::valore, 42, "\n"},
                      CasoIntero{" \n\t 7 8", Esito::valore, 7, " 8"},
                      CasoIntero{"010", Esito::valore, 8, ""},
                      CasoIntero{"0x1F", Esito::valore, 31, ""},
                      CasoIntero{"0X1f", Esito::valore, 31, ""},
                      CasoIntero{"-0x10", Esito::valore, -16, ""},
                      CasoIntero{"+5", Esito::valore, 5, ""},
                      CasoIntero{"08", Esito::valore, 0, "8"},
                      CasoIntero{"0789", Esito::valore, 7, "89"},
                      CasoIntero{"0xg", Esito::valore, 0, "xg"},
                      CasoIntero{"0x", Esito::valore, 0, "x"},
                      CasoIntero{"0", Esito::valore, 0, ""},
                      CasoIntero{"-0", Esito::valore, 0, ""},
                      CasoIntero{"12abc", Esito::valore, 12, "abc"},
                      CasoIntero{"6,5", Esito::valore, 6, ",5"},
                      CasoIntero{"1.5", Esito::valore, 1, ".5"},
                      CasoIntero{"2147483647", Esito::valore, 2147483647, ""},
                      CasoIntero{"-2147483648", Esito::valore, -2147483647 - 1, ""},
                      CasoIntero{"0x7fffffff", Esito::valore, 2147483647, ""},
                      CasoIntero{"-0x80000000", Esito::valore, -2147483647 - 1, ""},
                      CasoIntero{"017777777777", Esito::valore, 2147483647, ""},
                      CasoIntero{"00000000000000000000000000009", Esito::valore, 0, "9"},
                      CasoIntero{"0000000000000000000000000000123", Esito::valore, 83, ""},
                      CasoIntero{"2147483648", Esito::fuori_intervallo, 0, ""},
                      CasoIntero{"-2147483649 1", Esito::fuori_intervallo, 0, " 1"},
                      CasoIntero{"0x80000000", Esito::fuori_intervallo, 0, ""},
                      CasoIntero{"99999999999999999999999999", Esito::fuori_intervallo, 0, ""},
                      CasoIntero{"abc", Esito::non_numero, 0, "abc"},
                      CasoIntero{"-x", Esito::non_numero, 0, "-x"},
                      CasoIntero{"+", Esito::non_numero, 0, "+"},
                      CasoIntero{"- 5", Esito::non_numero, 0, "- 5"},
                      CasoIntero{".5", Esito::non_numero, 0, ".5"},
                      CasoIntero{"", Esito::fine_input, 0, ""},
                      CasoIntero{" \r\n\t\v\f", Esito::fine_input, 0, ""}));

INSTANTIATE_TEST_SUITE_P(
    CasiLimite, Decimali,
    ::testing::Values(CasoDecimale{"6.5\n", Esito::valore, 6.5f, "\n"},
                      CasoDecimale{"6,5", Esito::valore, 6.0f, ",5"},
                      CasoDecimale{"  7", Esito::valore, 7.0f, ""},
                      CasoDecimale{".5", Esito::valore, 0.5f, ""},
                      CasoDecimale{"5.", Esito::valore, 5.0f, ""},
                      CasoDecimale{"-0", Esito::valore, -0.0f, ""},
                      CasoDecimale{"0.0", Esito::valore, 0.0f, ""},
                      CasoDecimale{"+2.25", Esito::valore, 2.25f, ""},
                      CasoDecimale{"1e3", Esito::valore, 1000.0f, ""},
                      CasoDecimale{"1E+2x", Esito::valore, 100.0f, "x"},
                      CasoDecimale{"2.5e-1", Esito::valore, 0.25f, ""},
                      CasoDecimale{"1e", Esito::valore, 1.0f, "e"},
                      CasoDecimale{"1e+", Esito::valore, 1.0f, "e+"},
                      CasoDecimale{"1e-x", Esito::valore, 1.0f, "e-x"},
                      CasoDecimale{"5.95", Esito::valore, 5.95f, ""},
                      CasoDecimale{"10.025", Esito::valore, 10.025f, ""},
                      CasoDecimale{"0x10", Esito::valore, 0.0f, "x10"},
                      CasoDecimale{"3.4028234e38", Esito::valore, 3.4028234e38f, ""},
                      CasoDecimale{"1e-50", Esito::valore, 0.0f, ""},
                      CasoDecimale{"-1e-50", Esito::valore, -0.0f, ""},
                      CasoDecimale{"1e-45", Esito::valore, 1e-45f, ""},
                      CasoDecimale{"0.00000000000000000000000000000000000000000000001", Esito::valore,
                                   0.0f, ""},
                      CasoDecimale{"1e39", Esito::fuori_intervallo, 0, ""},
                      CasoDecimale{"3.5e38 2", Esito::fuori_intervallo, 0, " 2"},
                      CasoDecimale{"1e999999999999999999999", Esito::fuori_intervallo, 0, ""},
                      CasoDecimale{"inf", Esito::non_numero, 0, "inf"},
                      CasoDecimale{"nan", Esito::non_numero, 0, "nan"},
                      CasoDecimale{"-.", Esito::non_numero, 0, "-."},
                      CasoDecimale{".e1", Esito::non_numero, 0, ".e1"},
                      CasoDecimale{",5", Esito::non_numero, 0, ",5"},
                      CasoDecimale{"", Esito::fine_input, 0, ""}));

TEST(Decimali, CifreMoltoLungheArrotondateGiuste)
{
    // 1 + 2^-24 e' a meta' fra due float: si arrotonda al pari (1), ma una
    // cifra non nulla molto piu' in la' fa scegliere quello sopra.
    std::string meta = "1.000000059604644775390625";
    float v = 0;
    SuStringa a(meta);
    ASSERT_EQ(leggi_decimale(a, v), Esito::valore);
    EXPECT_EQ(v, 1.0f);
    SuStringa b(meta + std::string(500, '0') + "1");
    ASSERT_EQ(leggi_decimale(b, v), Esito::valore);
    EXPECT_EQ(v, std::nextafter(1.0f, 2.0f));
    // Un milione di cifre non usa piu' memoria del buffer.
    SuStringa c("0." + std::string(1000000, '0') + "1 7", 4096, 64);
    ASSERT_EQ(leggi_decimale(c, v), Esito::valore);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(c.resto(), " 7");
}

TEST(Sorgente, IndicatoreDiFineComeNelC)
{
    // Un numero proprio in fondo si legge, ma accende l'indicatore.
    SuStringa a("1 2");
    int v = 0;
    ASSERT_EQ(leggi_intero(a, v), Esito::valore);
    EXPECT_FALSE(a.fine_incontrata());
    ASSERT_EQ(leggi_intero(a, v), Esito::valore);
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(a.fine_incontrata());

    // Con uno spazio dopo l'ultimo numero l'indicatore si accende solo alla
    // lettura successiva, che non da' valore.
    SuStringa b("3\n");
    ASSERT_EQ(leggi_intero(b, v), Esito::valore);
    EXPECT_FALSE(b.fine_incontrata());
    EXPECT_EQ(leggi_intero(b, v), Esito::fine_input);
    EXPECT_TRUE(b.fine_incontrata());

    // Fermarsi su una parola non accende l'indicatore.
    SuStringa c("4 x");
    ASSERT_EQ(leggi_intero(c, v), Esito::valore);
    EXPECT_EQ(leggi_intero(c, v), Esito::non_numero);
    EXPECT_FALSE(c.fine_incontrata());
}

// --- Confronto con la libreria C su numeri ben scritti ----------------------

std::string cifre(std::mt19937& g, const char* alfabeto, int quante)
{
    std::string s;
    std::size_t n = std::strlen(alfabeto);
    for (int i = 0; i < quante; ++i)
        s += alfabeto[g() % n];
    return s;
}

std::string intero_ben_scritto(std::mt19937& g)
{
    std::string segno[] = {"", "+", "-"};
    std::string s = segno[g() % 3];
    switch (g() % 3) {
    case 0: return s + cifre(g, "123456789", 1) + cifre(g, "0123456789", static_cast<int>(g() % 10));
    case 1: return s + "0" + cifre(g, "01234567", static_cast<int>(g() % 12));
    default: return s + (g() % 2 ? "0x" : "0X") + cifre(g, "0123456789abcdefABCDEF", 1 + static_cast<int>(g() % 8));
    }
}

std::string decimale_ben_scritto(std::mt19937& g)
{
    std::string segno[] = {"", "+", "-"};
    std::string s = segno[g() % 3];
    int intera = static_cast<int>(g() % 12), frazione = static_cast<int>(g() % 12);
    if (intera + frazione == 0)
        intera = 1;
    s += cifre(g, "0123456789", intera);
    if (frazione > 0 || g() % 2)
        s += '.' + cifre(g, "0123456789", frazione);
    if (g() % 3 == 0)
        s += std::string(g() % 2 ? "e" : "E") + segno[g() % 3] + cifre(g, "0123456789", 1 + static_cast<int>(g() % 2));
    return s;
}

// Un numero letto dall'inizio di s come lo legge la libreria C: stesso esito,
// stesso valore, stesso resto. Il buffer si riempie prima, come dopo un altro
// numero, cosi' la lettura parte dalla strada veloce (con il buffer vuoto
// partirebbe sempre da quella lenta). E' piccolo, ma i numeri ci stanno interi
// con il byte dopo: la stessa strada di un buffer grande, senza prepararne uno
// da 64 KiB per ogni numero.
void come_strtol(const std::string& s)
{
    errno = 0;
    char* fine = nullptr;
    long long atteso = std::strtoll(s.c_str(), &fine, 0);
    // "0x" senza cifre esadecimali dopo e' lo 0 e basta, per il C; la libreria
    // C di Windows (msvcrt) invece non vi legge nulla. Qui vale il C.
    const std::size_t zero = s[0] == '+' || s[0] == '-' ? 1 : 0;
    if (fine == s.c_str() && s[zero] == '0')
        fine = const_cast<char*>(s.c_str()) + zero + 1;
    bool nell_intervallo = errno == 0 && atteso >= -2147483648LL && atteso <= 2147483647LL;
    SuStringa in(s, 1 << 16, 64);
    in.guarda();
    int v = 0;
    Esito e = leggi_intero(in, v);
    ASSERT_EQ(e, nell_intervallo ? Esito::valore : Esito::fuori_intervallo) << s;
    if (nell_intervallo) {
        ASSERT_EQ(v, atteso) << s;
    }
    ASSERT_EQ(in.resto(), std::string(fine)) << s;
}

void come_strtof(const std::string& s)
{
    errno = 0;
    char* fine = nullptr;
    float atteso = std::strtof(s.c_str(), &fine);
    bool infinito = std::isinf(atteso);
    SuStringa in(s, 1 << 16, 64);
    in.guarda();
    float v = 0;
    Esito e = leggi_decimale(in, v);
    ASSERT_EQ(e, infinito ? Esito::fuori_intervallo : Esito::valore) << s;
    if (!infinito) {
        ASSERT_EQ(v, atteso) << s;
        ASSERT_EQ(std::signbit(v), std::signbit(atteso)) << s;
    }
    ASSERT_EQ(in.resto(), std::string(fine)) << s;
}

TEST(ConfrontoConLaLibreriaC, Interi)
{
    std::mt19937 g(2026);
    for (int k = 0; k < 200000; ++k) {
        ASSERT_NO_FATAL_FAILURE(come_strtol(intero_ben_scritto(g) + " "));
    }
}

TEST(ConfrontoConLaLibreriaC, Decimali)
{
    std::mt19937 g(40);
    for (int k = 0; k < 200000; ++k) {
        ASSERT_NO_FATAL_FAILURE(come_strtof(decimale_ben_scritto(g) + " "));
    }
}

// La strada veloce prende fino a 10 cifre e lascia il resto a quella lenta:
// ogni numero di cifre da 1 a 20, con ogni segno, con il punto in ogni
// posizione e con quello che puo' venire dopo (fine del buffer compresa).
TEST(ConfrontoConLaLibreriaC, OgniNumeroDiCifre)
{
    const std::string cifre = "12345678901234567890";
    for (std::size_t n = 1; n <= cifre.size(); ++n) {
        for (const char* segno : {"", "-", "+"}) {
            for (const char* dopo : {" ", "\n7", "x", ".5", "e3 ", ""}) {
                const std::string cifre_n = cifre.substr(cifre.size() - n);
                const std::string intero = segno + cifre_n + dopo;
                ASSERT_NO_FATAL_FAILURE(come_strtol(intero));
                ASSERT_NO_FATAL_FAILURE(come_strtof(intero));
                for (std::size_t punto = 0; punto <= n; ++punto) {
                    ASSERT_NO_FATAL_FAILURE(
                        come_strtof(segno + cifre_n.substr(0, punto) + "." + cifre_n.substr(punto) + dopo));
                }
            }
        }
    }
}

// La lettura dentro il buffer vale solo per un numero che vi sta tutto, con il
// byte che lo chiude: qui la fine del primo blocco cade a ogni posizione, cosi'
// ogni numero la incontra a ogni distanza, e i valori devono restare quelli
// della libreria C.
TEST(ConfrontoConLaLibreriaC, NumeriAOgniDistanzaDallaFineDelBuffer)
{
    const std::string interi =
        "7 -12 +345\n0 -0 +0\t08 0x1F 010 2147483647 -2147483648 2147483648 -2147483649 "
        "1000000000 9999999999 12345678901 00000000000000000000012 4294967296 1\n";
    const std::string decimali =
        "6.5 -7.25 -0.0 0 5. .5 1e3 2.5e-1 16777216 16777217 0.1 10.025 3.4028234e38 "
        "1.000000059604644775390625 123456789.123 0.0000000001 00000000000000000000000000.5 "
        "99999999999999999999 3.5e38 1\n";
    for (std::size_t primo = 1; primo <= decimali.size(); ++primo) {
        if (primo <= interi.size()) {
            SuStringa in(interi, 7, 256, primo);
            const char* p = interi.c_str();
            for (char* fine; p != &interi.back(); p = fine) {
                errno = 0;
                long long atteso = std::strtoll(p, &fine, 0);
                const std::string numero(p, static_cast<std::size_t>(fine - p));
                bool nell_intervallo = errno == 0 && atteso >= -2147483648LL && atteso <= 2147483647LL;
                int v = -777;
                ASSERT_EQ(leggi_intero(in, v), nell_intervallo ? Esito::valore : Esito::fuori_intervallo)
                    << numero << ", primo blocco di " << primo;
                if (nell_intervallo) {
                    ASSERT_EQ(v, atteso) << numero << ", primo blocco di " << primo;
                }
            }
            ASSERT_EQ(in.resto(), "\n") << "primo blocco di " << primo;
        }
        SuStringa in(decimali, 7, 256, primo);
        const char* p = decimali.c_str();
        for (char* fine; p != &decimali.back(); p = fine) {
            float atteso = std::strtof(p, &fine);
            const std::string numero(p, static_cast<std::size_t>(fine - p));
            float v = -777;
            ASSERT_EQ(leggi_decimale(in, v), std::isinf(atteso) ? Esito::fuori_intervallo : Esito::valore)
                << numero << ", primo blocco di " << primo;
            if (!std::isinf(atteso)) {
                ASSERT_EQ(v, atteso) << numero << ", primo blocco di " << primo;
                ASSERT_EQ(std::signbit(v), std::signbit(atteso)) << numero;
            }
        }
        ASSERT_EQ(in.resto(), "\n") << "primo blocco di " << primo;
    }
}

}  // namespace
