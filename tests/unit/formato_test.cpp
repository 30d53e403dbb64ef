// La scrittura dei numeri: deve coincidere con printf della libreria C.
#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "console.h"
#include "formato.h"

using console::dettaglio::componi_domanda;
using console::dettaglio::testo_domanda;
using console::dettaglio::Formato;

namespace {

std::string printf_di(const char* formato, double x)
{
    char b[512];
    std::snprintf(b, sizeof b, formato, x);
    return b;
}

TEST(Formato, DecimaliComePrintf)
{
    // Float qualsiasi, dai piu' piccoli ai piu' grandi, e quelli vicini ai
    // valori a meta' fra due arrotondamenti.
    std::mt19937 g(7);
    for (int k = 0; k < 300000; ++k) {
        float x = std::bit_cast<float>(static_cast<std::uint32_t>(g()));
        if (k % 3 == 0)
            x = static_cast<float>(g() % 200000) / 1000.0f;
        if (x != x || x == x + x * 2)  // niente nan e infiniti: non si stampano mai
            continue;
        ASSERT_EQ(componi_domanda("%f", {x}), printf_di("%f", x)) << x;
        ASSERT_EQ(componi_domanda("%.2f", {x}), printf_di("%.2f", x)) << x;
        ASSERT_EQ(componi_domanda("%.1f", {x}), printf_di("%.1f", x)) << x;
    }
    EXPECT_EQ(componi_domanda("%.2f", {-0.0f}), "-0.00");
}

TEST(Formato, CasiAMetaComePrintf)
{
    // Multipli di 1/1024: molti cadono proprio a meta' fra due arrotondamenti.
    for (int k = -300000; k <= 300000; ++k) {
        float x = static_cast<float>(k) / 1024.0f;
        ASSERT_EQ(componi_domanda("%.0f", {x}), printf_di("%.0f", x)) << x;
        ASSERT_EQ(componi_domanda("%.1f", {x}), printf_di("%.1f", x)) << x;
        ASSERT_EQ(componi_domanda("%.2f", {x}), printf_di("%.2f", x)) << x;
        ASSERT_EQ(componi_domanda("%.9f", {x}), printf_di("%.9f", x)) << x;
    }
}

// Quello che f scrive sullo standard output, attraverso il buffer dell'uscita.
template <class F>
std::string uscita_di(F f)
{
    console::dettaglio::svuota_uscita();
    std::FILE* file = std::tmpfile();
    const int salvato = ::dup(1);
    ::dup2(::fileno(file), 1);
    f();
    console::dettaglio::svuota_uscita();
    ::dup2(salvato, 1);
    ::close(salvato);
    std::string letto;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        letto += static_cast<char>(c);
    std::fclose(file);
    return letto;
}

// Un messaggio: il formato con i suoi valori e il testo che ne deve uscire.
template <class... A>
struct Messaggio {
    Formato<A...> formato;
    std::tuple<A...> valori;
    std::string atteso;
};

// Ogni messaggio si prova due volte: come domanda, composta in un testo che
// si riusa da un messaggio all'altro, e con scrivi, che trova il formato gia'
// diviso in pezzi durante la compilazione e passa dal buffer dell'uscita.
template <class... A>
void componi_e_scrivi(const Messaggio<A...>& m)
{
    std::apply(
        [&m](const A&... valori) {
            EXPECT_EQ(testo_domanda<A...>(m.formato, valori...), m.atteso) << m.formato.testo;
            EXPECT_EQ(uscita_di([&] { scrivi(m.formato, valori...); }), m.atteso) << m.formato.testo;
        },
        m.valori);
}

TEST(Scrivi, ComeIlFormatoDice)
{
    const auto messaggi = std::make_tuple(
        Messaggio<std::string>{"\nCandidato: %s ", {"Anna"}, "\nCandidato: Anna "},
        Messaggio<int, int>{"\n%i-->%i", {3, -47}, "\n3-->-47"},
        Messaggio<int, long long, int>{"%i|%i|%i\t", {-2147483647 - 1, 9223372036854775807LL, 0},
                                       "-2147483648|9223372036854775807|0\t"},
        Messaggio<float>{"\nMedia: %.2f", {5.5f}, "\nMedia: 5.50"},
        Messaggio<float, float, float, float>{"%f|%.1f|%.0f|%.2f", {1414.2136f, 5.95f, 2.5f, -0.001f},
                                              "1414.213623|5.9|2|-0.00"},
        Messaggio<std::string>{"100%% %s", {"pieno"}, "100% pieno"},
        Messaggio<>{"\nAl 100%%? ", {}, "\nAl 100%? "},
        Messaggio<>{"\nNome? ", {}, "\nNome? "},
        Messaggio<const char*, int>{"%%100%% %s%%%i%%", {"pieno", 5}, "%100% pieno%5%"},
        Messaggio<int>{"\nLa somma \xe8 %i", {7}, "\nLa somma \xe8 7"},
        Messaggio<std::string>{"%s", {std::string("a\0b", 3)}, std::string("a\0b", 3)},
        Messaggio<float>{"%.2f", {3.4028235e38f}, printf_di("%.2f", 3.4028235e38f)});
    std::apply([](const auto&... m) { (componi_e_scrivi(m), ...); }, messaggi);
}

TEST(Scrivi, InteriDiOgniLunghezza)
{
    // Le cifre si scrivono a gruppi di quattro: ogni numero di cifre, con gli
    // zeri in mezzo e agli estremi, e 10^k da una parte e dall'altra.
    std::vector<long long> valori = {0, 2147483647, -2147483647 - 1, 100000001, 1000000000, 2000000009};
    for (long long p = 1; p <= 1000000000; p *= 10)
        for (long long v : {p - 1, p, p + 1, 2 * p - 1, 9 * p, 9 * p + p - 1})
            valori.insert(valori.end(), {v, -v});
    std::mt19937 caso(7);
    for (int i = 0; i < 100000; ++i)  // grandezze di ogni ordine, non solo le piu' frequenti
        valori.push_back(static_cast<int>(caso() >> (caso() % 32)) * (i % 2 ? 1 : -1));
    std::string atteso;
    for (long long v : valori)
        if (v >= -2147483648LL && v <= 2147483647)
            atteso += std::to_string(v) + ";";
    std::string scritto = uscita_di([&] {
        for (long long v : valori)
            if (v >= -2147483648LL && v <= 2147483647)
                scrivi("%i;", static_cast<int>(v));
    });
    EXPECT_TRUE(scritto == atteso) << scritto.substr(0, 200);
}

TEST(Scrivi, MoltoPiuDiUnBuffer)
{
    // Numeri, testo e caratteri che riempiono il buffer piu' volte, a cavallo
    // di ogni posizione.
    std::string atteso;
    std::string lungo(100000, 'x');
    for (int i = 0; i < 30000; ++i) {
        atteso += "\nDato letto da file: " + std::to_string(i * 7919 - 100000) + " " +
                  printf_di("%.2f", static_cast<float>(i / 7.0));
        if (i % 1000 == 0)
            atteso += lungo;
        atteso += std::string(static_cast<std::size_t>(i % 5), '*');
    }
    std::string scritto = uscita_di([&] {
        for (int i = 0; i < 30000; ++i) {
            scrivi("\nDato letto da file: %i %.2f", i * 7919 - 100000, static_cast<float>(i / 7.0));
            if (i % 1000 == 0)
                scrivi("%s", lungo);
            for (int j = 0; j < i % 5; ++j)
                scrivi_carattere('*');
        }
    });
    EXPECT_EQ(scritto.size(), atteso.size());
    EXPECT_TRUE(scritto == atteso);
}

}  // namespace
