"""Un terminale vero per le prove: tmux, con un server tutto suo il cui socket sta
in una cartella temporanea, che fa anche da cartella di lavoro del programma.

    with Tmux() as t:
        t.avvia(["bin/guess_game"])         # stato e standard error finiscono in due file
        t.aspetta(lambda: "numero" in t.schermo(), "la prima domanda")
        t.batti("4817")                      # il testo e poi Invio
        t.aspetta_fine()
"""

import os
import shlex
import subprocess
import tempfile
import termios
import time

# Secondi al massimo per ogni cosa che deve comparire: un limite largo, per una
# macchina carica, che non costa nulla quando tutto va bene (l'attesa finisce
# appena la cosa c'e').
ATTESA_TMUX = float(os.environ.get("ATTESA_TMUX", "60"))


class Tmux:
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
        # La cartella di runtime dell'utente, privata (0700) come quella che il
        # sistema da' a chi entra: senza, Wine 10 scrive sullo standard error
        # "error: XDG_RUNTIME_DIR is invalid or not set in the environment."
        self.env["XDG_RUNTIME_DIR"] = os.path.join(self.cartella, "runtime")
        os.mkdir(self.env["XDG_RUNTIME_DIR"], 0o700)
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
        """Tutto quello che c'e' sullo schermo, righe scorse comprese; una riga piu'
        lunga dello schermo resta una riga sola."""
        return self.tmux("capture-pane", "-p", "-J", "-S", "-", "-t", "prova")

    def crudo(self):
        """Vero quando il terminale non e' piu' a righe (ICANON spento): sotto Wine
        vuol dire che la console di Wine ha preso il terminale, e i tasti battuti
        da qui in poi arrivano al programma."""
        tty = self.tmux("display-message", "-p", "-t", "prova", "#{pane_tty}").strip()
        fd = os.open(tty, os.O_RDONLY | os.O_NOCTTY)
        try:
            return not termios.tcgetattr(fd)[3] & termios.ICANON
        finally:
            os.close(fd)

    def aspetta(self, condizione, che_cosa):
        scadenza = time.monotonic() + ATTESA_TMUX
        while time.monotonic() < scadenza:
            if condizione():
                return
            time.sleep(0.05)
        raise AssertionError(f"non compare {che_cosa}; sullo schermo:\n{self.schermo()}")

    def batti(self, testo, invio=True):
        if testo:
            self.tmux("send-keys", "-t", "prova", "-l", testo)
        if invio:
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
