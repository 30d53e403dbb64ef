// La pausa prima di chiudere la finestra della console di Windows.
#include <gtest/gtest.h>

#include "console_windows.h"

using console::dettaglio::pausa_prima_di_chiudere;

TEST(PausaPrimaDiChiudere, SoloConUnaFinestraApertaPerIlProgramma)
{
    // doppio clic in Esplora risorse: la console e' nata con il programma
    EXPECT_TRUE(pausa_prima_di_chiudere(1, true, true));
    // lanciato dal prompt dei comandi (o da PowerShell): la finestra resta
    EXPECT_FALSE(pausa_prima_di_chiudere(2, true, true));
    EXPECT_FALSE(pausa_prima_di_chiudere(3, true, true));
}

TEST(PausaPrimaDiChiudere, MaiConIngressoOUscitaRediretti)
{
    // anche in una finestra sua: una pipe o un file non devono mai aspettare
    EXPECT_FALSE(pausa_prima_di_chiudere(1, false, true));
    EXPECT_FALSE(pausa_prima_di_chiudere(1, true, false));
    EXPECT_FALSE(pausa_prima_di_chiudere(1, false, false));
}

TEST(PausaPrimaDiChiudere, MaiSenzaConsole)
{
    // nessuna console (0 processi): avviato da un programma senza finestra, o da Wine con le pipe
    EXPECT_FALSE(pausa_prima_di_chiudere(0, false, false));
    EXPECT_FALSE(pausa_prima_di_chiudere(0, true, true));
}
