import os
import shlex
import subprocess
import tempfile
import time

from dialogo import caso, esercizio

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


# In un terminale vero (tmux, con un server tutto suo il cui socket sta nella
# cartella temporanea): dopo il numero misterioso lo schermo si pulisce, righe
# scorse comprese.
ATTESA_TMUX = 10  # secondi al massimo per ogni cosa che deve comparire


def schermo_pulito_nel_terminale(eseguibile):
    with tempfile.TemporaryDirectory() as cartella:
        server = os.path.join(cartella, "tmux.socket")
        configurazione = os.path.join(cartella, "tmux.conf")
        with open(configurazione, "w") as f:
            f.write("set -g remain-on-exit on\nset -g history-limit 5000\n")
        env = {k: v for k, v in os.environ.items() if k != "TMUX"}
        env.setdefault("TERM", "xterm")

        def tmux(*argomenti):
            r = subprocess.run(["tmux", "-S", server, "-f", configurazione, *argomenti],
                               capture_output=True, env=env, timeout=ATTESA_TMUX)
            assert r.returncode == 0, f"tmux {argomenti[0]}: {r.stderr!r}"
            return r.stdout.decode("latin-1")

        def tutto():
            return tmux("capture-pane", "-p", "-S", "-", "-t", "partita")

        def aspetta(condizione, che_cosa):
            scadenza = time.monotonic() + ATTESA_TMUX
            while time.monotonic() < scadenza:
                if condizione():
                    return
                time.sleep(0.05)
            raise AssertionError(f"non compare {che_cosa}; sullo schermo:\n{tutto()}")

        def batti(testo):
            tmux("send-keys", "-t", "partita", "-l", testo)
            tmux("send-keys", "-t", "partita", "Enter")

        def leggi(nome):
            try:
                with open(os.path.join(cartella, nome), encoding="latin-1") as f:
                    return f.read()
            except FileNotFoundError:
                return ""

        try:
            # lo stato e lo standard error si raccolgono in due file della cartella
            tmux("new-session", "-d", "-s", "partita", "-x", "80", "-y", "24", "-c", cartella,
                 f"{shlex.quote(eseguibile)} 2>errore; echo $? >stato")
            aspetta(lambda: "Inserisci il numero da indovinare" in tutto(), "la prima domanda")
            batti("4817")
            aspetta(lambda: "Tentativo 1 " in tutto(), "il primo tentativo")
            schermo = tutto()
            assert "4817" not in schermo, f"il numero misterioso si vede ancora:\n{schermo}"
            assert "Inserisci il numero" not in schermo, f"lo schermo non e' pulito:\n{schermo}"

            batti("12")
            aspetta(lambda: "Tentativo 2 " in tutto(), "il secondo tentativo")
            batti("4817")
            aspetta(lambda: leggi("stato").endswith("\n"), "la fine del programma")
            aspetta(lambda: "complimenti" in tutto(), "il messaggio finale")
            assert leggi("stato") == "0\n", f"stato di uscita {leggi('stato')!r}"
            assert leggi("errore") == "", f"standard error non vuoto: {leggi('errore')!r}"
            schermo = tutto()
            assert "complimenti, hai vinto, il numero era  proprio 4817" in schermo, schermo
            assert "Tentativo 1 indovina il numero misterioso da 1 a 50 -->  12" in schermo, schermo
        finally:
            subprocess.run(["tmux", "-S", server, "kill-server"], capture_output=True, env=env,
                           timeout=ATTESA_TMUX)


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
