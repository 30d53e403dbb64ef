"""Un terminale vero per le prove: tmux, con un server tutto suo il cui socket sta
in una cartella temporanea, che fa anche da cartella di lavoro del programma.

    with Terminale() as t:
        t.avvia(["bin/guess_game"])         # stato e standard error finiscono in due file
        t.aspetta(lambda: "numero" in t.schermo(), "la prima domanda")
        t.batti("4817")                      # il testo e poi Invio
        t.aspetta_fine()
"""

import os
import shlex
import subprocess
import tempfile
import time

ATTESA_TMUX = 10  # secondi al massimo per ogni cosa che deve comparire


class Terminale:
    def __init__(self, colonne=80, righe=24):
        self.dimensioni = (str(colonne), str(righe))

    def __enter__(self):
        self._temporanea = tempfile.TemporaryDirectory()
        self.cartella = self._temporanea.name
        self.server = os.path.join(self.cartella, "tmux.socket")
        self.configurazione = os.path.join(self.cartella, "tmux.conf")
        with open(self.configurazione, "w") as f:
            f.write("set -g remain-on-exit on\nset -g history-limit 5000\n")
        self.env = {k: v for k, v in os.environ.items() if k != "TMUX"}
        self.env.setdefault("TERM", "xterm")
        return self

    def __exit__(self, *errore):
        subprocess.run(["tmux", "-S", self.server, "kill-server"], capture_output=True, env=self.env,
                       timeout=ATTESA_TMUX)
        self._temporanea.cleanup()

    def tmux(self, *argomenti):
        r = subprocess.run(["tmux", "-S", self.server, "-f", self.configurazione, *argomenti],
                           capture_output=True, env=self.env, timeout=ATTESA_TMUX)
        assert r.returncode == 0, f"tmux {argomenti[0]}: {r.stderr!r}"
        return r.stdout.decode("utf-8", "replace")

    def avvia(self, comando, ingresso=None):
        """Avvia il comando (una lista) nel terminale; `ingresso`: un file della
        cartella da cui leggere invece che dalla tastiera."""
        riga = shlex.join(comando) + (f" <{shlex.quote(ingresso)}" if ingresso else "")
        self.tmux("new-session", "-d", "-s", "prova", "-x", self.dimensioni[0], "-y", self.dimensioni[1],
                  "-c", self.cartella, f"{riga} 2>errore; echo $? >stato")

    def schermo(self):
        """Tutto quello che c'e' sullo schermo, righe scorse comprese."""
        return self.tmux("capture-pane", "-p", "-S", "-", "-t", "prova")

    def aspetta(self, condizione, che_cosa):
        scadenza = time.monotonic() + ATTESA_TMUX
        while time.monotonic() < scadenza:
            if condizione():
                return
            time.sleep(0.05)
        raise AssertionError(f"non compare {che_cosa}; sullo schermo:\n{self.schermo()}")

    def batti(self, testo):
        if testo:
            self.tmux("send-keys", "-t", "prova", "-l", testo)
        self.tmux("send-keys", "-t", "prova", "Enter")

    def leggi(self, nome):
        try:
            with open(os.path.join(self.cartella, nome), encoding="latin-1") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def finito(self):
        return self.leggi("stato").endswith("\n")

    def aspetta_fine(self):
        """Aspetta che il comando finisca; stato 0 e standard error vuoto."""
        self.aspetta(self.finito, "la fine del programma")
        assert self.leggi("stato") == "0\n", f"stato di uscita {self.leggi('stato')!r}"
        assert self.leggi("errore") == "", f"standard error non vuoto: {self.leggi('errore')!r}"
