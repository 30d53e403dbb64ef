"""guess_game: in un terminale vero lo schermo si pulisce dopo il numero misterioso."""
import sistema
from processo import comando

# In un terminale vero (tmux): dopo il numero misterioso lo schermo si pulisce,
# righe scorse comprese. Il programma per Windows gira sotto Wine nella console
# che Wine gli apre nel terminale, tutta sua come quella di un doppio clic in
# Esplora risorse: alla fine chiede Invio prima di chiudere.
def schermo_pulito_nel_terminale(eseguibile):
    from terminale_tmux import Tmux  # delle prove (tests/): solo qui serve
    with Tmux() as t:
        t.avvia(comando(eseguibile))
        t.aspetta(lambda: "Inserisci il numero da indovinare" in t.schermo(), "la prima domanda")
        if sistema.SISTEMA == "windows":
            # La console di Wine prende il terminale per se' poco dopo la prima
            # scrittura: i tasti battuti prima resterebbero al terminale
            # (compaiono come 4817^J) e il programma non li riceverebbe.
            t.aspetta(t.crudo, "la console di Wine nel terminale")
        t.batti("4817")
        t.aspetta(lambda: "Tentativo 1 " in t.schermo(), "il primo tentativo")
        schermo = t.schermo()
        assert "4817" not in schermo, f"il numero misterioso si vede ancora:\n{schermo}"
        assert "Inserisci il numero" not in schermo, f"lo schermo non e' pulito:\n{schermo}"

        t.batti("12")
        t.aspetta(lambda: "Tentativo 2 " in t.schermo(), "il secondo tentativo")
        t.batti("4817")
        t.aspetta(lambda: "complimenti" in t.schermo(), "il messaggio finale")
        if sistema.SISTEMA == "windows":
            t.aspetta(lambda: "Premi Invio per chiudere" in t.schermo(), "la richiesta di Invio")
            # Un tasto senza Invio compare sullo schermo solo se il programma
            # sta leggendo: aspetta davvero, e finisce con l'Invio.
            t.batti("x", invio=False)
            t.aspetta(lambda: "Premi Invio per chiuderex" in t.schermo(), "il tasto battuto durante l'attesa")
            assert not t.finito(), "il programma non ha aspettato Invio"
            t.batti("")
        t.aspetta_fine()
        schermo = t.schermo()
        assert "complimenti, hai vinto, il numero era  proprio 4817" in schermo, schermo
        assert "Tentativo 1 indovina il numero misterioso da 1 a 50 -->  12" in schermo, schermo
        if sistema.SISTEMA != "windows":
            assert "Premi Invio" not in schermo, schermo



PROVE = [schermo_pulito_nel_terminale]
