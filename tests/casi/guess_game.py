import modello
from modello import caso, esercizio
from processo import comando

N = "\nInserisci il numero da indovinare "
VINTO = "\ncomplimenti, hai vinto, il numero era  proprio {}  "
PERSO = "\nAvete perso, siete delle vere schiappe!"


def tentativo(c):
    return f"\nTentativo {c} indovina il numero misterioso da 1 a 50 -->  "


def partita(nome, misterioso, tentativi):
    """Una partita attraverso una pipe: qui la pulizia dello schermo non scrive nulla."""
    t = f"{N}{{{misterioso}}}"
    for c, x in enumerate(tentativi, 1):
        t += f"{tentativo(c)}{{{x}}}"
    return caso(nome, t + (VINTO.format(misterioso) if tentativi[-1] == misterioso else PERSO))


# In un terminale vero (tmux): dopo il numero misterioso lo schermo si pulisce,
# righe scorse comprese. Il programma per Windows gira sotto Wine nella console
# che Wine gli apre nel terminale, tutta sua come quella di un doppio clic in
# Esplora risorse: alla fine chiede Invio prima di chiudere.
def schermo_pulito_nel_terminale(eseguibile):
    from terminale_tmux import Terminale  # delle prove (tests/): solo qui serve
    with Terminale() as t:
        t.avvia(comando(eseguibile))
        t.aspetta(lambda: "Inserisci il numero da indovinare" in t.schermo(), "la prima domanda")
        if modello.SISTEMA == "windows":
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
        if modello.SISTEMA == "windows":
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
        if modello.SISTEMA != "windows":
            assert "Premi Invio" not in schermo, schermo


CASI = [
    esercizio(partita("indovinato al primo tentativo", 25, [25])),
    esercizio(partita("indovinato al terzo tentativo", 7, [1, 50, 7])),
    esercizio(partita("ventuno tentativi sbagliati", 42, list(range(1, 22)))),
    # il test dopo il tentativo con c <= 20 concede ventuno tentativi
    esercizio(partita("indovinato al ventunesimo tentativo", 42, list(range(1, 21)) + [42])),
    esercizio(partita("numero misterioso 0", 0, [1, 0])),
    esercizio(partita("numero misterioso oltre 50", 75, [75])),
    esercizio(partita("numero misterioso negativo", -4, [4, -4])),
    esercizio(partita("estremi degli interi", -2147483648, [2147483647, -2147483648])),
    caso("010 e' 8 anche come tentativo",
         f"{N}{{8}}{tentativo(1)}{{010}}" + VINTO.format(8)),
    caso("risposta non valida: si richiede lo stesso tentativo",
         f"{N}{{9}}{tentativo(1)}{{nove}}\nRisposta non valida, riprova{tentativo(1)}{{9}}" + VINTO.format(9)),
    caso("input finito durante i tentativi", f"{N}{{9}}{tentativo(1)}{{3}}{tentativo(2)}\nInput terminato"),
    caso("input finito prima del numero", f"{N}\nInput terminato"),
    schermo_pulito_nel_terminale,
]
