// FileDati su file veri: apertura, indicatore di fine, cartelle.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "console.h"

namespace {

// Una cartella temporanea che sparisce a fine prova.
struct Cartella {
    std::filesystem::path percorso;

    Cartella()
    {
        // Un nome a caso, finche' non se ne trova uno libero (anche su Windows,
        // che non ha mkdtemp).
        std::random_device caso;
        do
            percorso = std::filesystem::temp_directory_path() / ("file_dati_" + std::to_string(caso()));
        while (!std::filesystem::create_directory(percorso));
    }
    ~Cartella() { std::filesystem::remove_all(percorso); }

    std::string scrivi(const char* nome, const std::string& contenuto) const
    {
        std::string p = (percorso / nome).string();
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (f == nullptr) {
            ADD_FAILURE() << "non si crea " << p;
            return p;
        }
        EXPECT_EQ(std::fwrite(contenuto.data(), 1, contenuto.size(), f), contenuto.size()) << p;
        EXPECT_EQ(std::fclose(f), 0) << p;
        return p;
    }
};

TEST(FileDati, AppenaApertoLIndicatoreDiFineESpento)
{
    // Come feof dopo fopen: nemmeno un file vuoto ha l'indicatore acceso
    // prima della prima lettura (un ciclo "finche' non e' finito, leggi"
    // deve fare il suo primo giro).
    Cartella c;
    FileDati vuoto(c.scrivi("vuoto.dat", "").c_str());
    ASSERT_TRUE(vuoto.aperto());
    EXPECT_FALSE(vuoto.fine());
    int n = 7;
    EXPECT_FALSE(vuoto.leggi(n));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(vuoto.fine());

    FileDati uno(c.scrivi("uno.dat", "5").c_str());
    ASSERT_TRUE(uno.aperto());
    EXPECT_FALSE(uno.fine());
    ASSERT_TRUE(uno.leggi(n));  // il primo byte, guardato all'apertura, e' ancora li'
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(uno.fine());
}

TEST(FileDati, FermoOChiusoNonDaPiuNulla)
{
    // Anche se dopo c'e' un numero che la strada veloce saprebbe leggere.
    Cartella c;
    int n = 0;
    FileDati troppo(c.scrivi("troppo.dat", "1 99999999999 5\n").c_str());
    ASSERT_TRUE(troppo.leggi(n));
    EXPECT_FALSE(troppo.leggi(n));
    EXPECT_FALSE(troppo.leggi(n));
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(troppo.fine());

    FileDati chiuso(c.scrivi("chiuso.dat", "1 2\n").c_str());
    ASSERT_TRUE(chiuso.leggi(n));
    chiuso.chiudi();
    n = 9;
    EXPECT_FALSE(chiuso.leggi(n));
    EXPECT_EQ(n, 9);
    EXPECT_FALSE(chiuso.fine());
}

TEST(FileDati, UnaCartellaNonSiApre)
{
    Cartella c;
    std::filesystem::create_directory(c.percorso / "dati.dat");
    FileDati f((c.percorso / "dati.dat").string().c_str());
    EXPECT_FALSE(f.aperto());
    EXPECT_FALSE(f.fine());
    int n = 3;
    EXPECT_FALSE(f.leggi(n));
    EXPECT_EQ(n, 3);
}

TEST(FileDati, UnFileCheNonCeNonSiApre)
{
    Cartella c;
    FileDati f((c.percorso / "manca.dat").string().c_str());
    EXPECT_FALSE(f.aperto());
    float x = 1;
    EXPECT_FALSE(f.leggi(x));
    EXPECT_FALSE(f.fine());
}

}  // namespace
