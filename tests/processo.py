"""Un programma avviato e seguito senza mai bloccarsi: per ./verifica, che fa
girare le soluzioni degli studenti in un terminale, e per le prove, che fanno
girare i nostri programmi attraverso le pipe.

    p = Processo(["bin/jury_scores"], cartella)
    p.aspetta(lambda: p.uscita.endswith(b"candidati "), scadenza)
    p.manda(b"1\\n")
    ...
    p.chiudi_ingresso()
    stato = p.fino_alla_fine(scadenza)

Lo standard output arriva da una pipe o, con terminale=True, da un
pseudo-terminale che fa anche da standard input; lo standard error ha sempre
una pipe sua. Quanto arriva si raccoglie in `uscita` e `errore` (o si passa a
una funzione, per le uscite troppo grandi da tenere).
"""

import os
import pty
import select
import signal
import shutil
import subprocess
import tempfile
import threading
import time

import sistema


class Scaduto(sistema.Fallito):
    """Il programma non e' terminato in tempo."""


class Processo:
    def __init__(self, comando, cartella, env=None, terminale=False, ingresso=subprocess.PIPE,
                 uscita=subprocess.PIPE, su_uscita=None, massimo_errore=None, **avvio):
        """`ingresso` e `uscita`: una pipe (predefinito), un file aperto, o None per
        ingresso chiuso (il descrittore 0 non c'e'). `su_uscita(dati)`, se c'e',
        riceve l'uscita al posto di `self.uscita`. Il resto va a subprocess.Popen
        (start_new_session, preexec_fn, user...)."""
        self.uscita = bytearray()
        self.errore = bytearray()
        self.su_uscita = su_uscita or self.uscita.extend
        self.massimo_errore = massimo_errore
        self.terminale = None
        self.scrittore = None
        self.gruppo = bool(avvio.get("start_new_session"))
        chiudi_zero = ingresso is None
        if terminale:
            self.terminale, secondario = pty.openpty()
            ingresso = uscita = secondario
        elif chiudi_zero:
            ingresso = subprocess.DEVNULL
        if chiudi_zero:
            prima = avvio.pop("preexec_fn", None)

            def senza_ingresso():
                os.close(0)
                if prima:
                    prima()
            avvio["preexec_fn"] = senza_ingresso
        try:
            self.p = subprocess.Popen(comando, cwd=cartella, env=env, stdin=ingresso, stdout=uscita,
                                      stderr=subprocess.PIPE, **avvio)
        finally:
            if terminale:
                os.close(secondario)
        self.stato = None
        self.aperti = {self.p.stderr.fileno()}
        fonte = self.terminale if terminale else (self.p.stdout.fileno() if self.p.stdout else None)
        self.fonte = fonte
        if fonte is not None:
            self.aperti.add(fonte)

    # --- ingresso -------------------------------------------------------------

    def manda(self, dati):
        """Manda subito i dati (al terminale, se c'e', come battuti alla tastiera)."""
        try:
            if self.terminale is not None:
                os.write(self.terminale, dati)
            elif self.p.stdin:
                self.p.stdin.write(dati)
                self.p.stdin.flush()
        except OSError:  # il programma ha gia' chiuso l'ingresso o e' finito
            pass

    def chiudi_ingresso(self):
        if self.p.stdin:
            try:
                self.p.stdin.close()
            except OSError:
                pass

    def manda_in_sottofondo(self, dati, a_pezzi=False):
        """Manda tutti i dati da un filo a parte e poi chiude l'ingresso, mentre
        chi chiama legge l'uscita. Con a_pezzi un byte alla volta, con una
        piccola pausa: ogni lettura del programma ne trova uno solo."""
        def scrivi():
            if a_pezzi:
                for i in range(len(dati)):
                    self.manda(dati[i:i + 1])
                    time.sleep(0.002)
            else:
                self.manda(dati)
            self.chiudi_ingresso()
        self.scrittore = threading.Thread(target=scrivi, daemon=True)
        self.scrittore.start()

    # --- uscita ---------------------------------------------------------------

    def pompa(self, secondi):
        """Raccoglie quanto arriva per al piu' `secondi`; falso se non c'e' piu'
        nulla da leggere (allora aspetta solo, al piu' 50 ms)."""
        if not self.aperti:
            time.sleep(max(0.0, min(secondi, 0.05)))
            return False
        pronti, _, _ = select.select(list(self.aperti), [], [], max(0.0, secondi))
        for fd in pronti:
            try:
                dati = os.read(fd, 1 << 16)
            except OSError:  # EIO dal terminale: nessuno lo tiene piu' aperto
                dati = b""
            if not dati:
                self.aperti.discard(fd)
            elif fd == self.fonte:
                self.su_uscita(dati)
            elif self.massimo_errore is None:
                self.errore += dati
            else:
                self.errore += dati[:max(0, self.massimo_errore - len(self.errore))]
        return True

    def aspetta(self, condizione, scadenza):
        """Raccoglie l'uscita finche' la condizione e' vera (rende True) o finche'
        non arriva piu' nulla o scade il tempo (False)."""
        while not condizione():
            resta = scadenza - time.monotonic()
            if resta <= 0 or not self.pompa(resta):
                return condizione()
        return True

    def uscita_chiusa(self):
        return self.fonte not in self.aperti

    def finito(self):
        """Vero quando il programma e' terminato e la sua uscita e' tutta letta."""
        if self.stato is None:
            self.stato = self.p.poll()
        return self.stato is not None and self.uscita_chiusa()

    def fino_alla_fine(self, scadenza, oltre=None):
        """Raccoglie tutto fino alla fine del programma e ne rende lo stato. Se
        scade il tempo, o se oltre() diventa vero (troppa uscita), il programma si
        ferma e si solleva Scaduto (con il motivo, se c'e')."""
        while self.aperti and time.monotonic() < scadenza:
            self.pompa(scadenza - time.monotonic())
            if oltre and oltre():
                self.uccidi()
                raise Scaduto(oltre())
        try:
            self.stato = self.p.wait(max(0.0, scadenza - time.monotonic()))
        except subprocess.TimeoutExpired:
            self.uccidi()
            raise Scaduto("il programma non e' terminato in tempo") from None
        return self.stato

    def uccidi(self):
        """Ferma il programma (il suo gruppo di processi, se ne ha uno suo) e
        chiude tutto."""
        try:
            if self.gruppo:  # anche i processi rimasti del gruppo, se il primo e' gia' finito
                os.killpg(self.p.pid, signal.SIGKILL)
            elif self.p.poll() is None:
                self.p.kill()
        except (ProcessLookupError, PermissionError):
            pass
        if self.stato is None:
            self.stato = self.p.wait()
        if self.scrittore:
            self.scrittore.join(5)
        self.chiudi()

    def chiudi(self):
        for f in (self.p.stdin, self.p.stdout, self.p.stderr):
            if f:
                try:
                    f.close()
                except OSError:
                    pass
        if self.terminale is not None:
            try:
                os.close(self.terminale)
            except OSError:
                pass
            self.terminale = None


def comando(eseguibile, prima=()):
    """La riga di comando che avvia il programma, con l'emulatore del sistema
    provato se ce n'e' uno; `prima` va davanti a tutto."""
    return [*prima, *sistema.EMULATORE, eseguibile]


def esegui(comando, ingresso=b"", cartella=None, env=None, durata=60, **avvio):
    """Avvia il programma con tutto l'ingresso in una volta, aspetta la fine e
    rende (uscita, errore, stato). Senza cartella gira in una cartella
    temporanea nuova. Se non termina entro `durata` secondi si ferma e si
    solleva Scaduto."""
    propria = cartella is None
    if propria:
        cartella = tempfile.mkdtemp()
    p = Processo(comando, cartella, env, **avvio)
    try:
        p.manda_in_sottofondo(ingresso)
        stato = p.fino_alla_fine(time.monotonic() + durata)
        return bytes(p.uscita), bytes(p.errore), stato
    finally:
        p.uccidi()
        if propria:
            shutil.rmtree(cartella, ignore_errors=True)


def molte_risposte(eseguibile, risposta, volte, ultima, durata=900):
    """Il programma con `volte` risposte uguali e poi `ultima`, per i conti che
    superano i 32 bit solo dopo milioni di risposte, da un file. L'uscita (anche
    oltre un GB) non si tiene: rende quanti a capo ha scritto, la coda, lo
    standard error e lo stato."""
    with tempfile.TemporaryDirectory() as cartella:
        nome = os.path.join(cartella, "ingresso")
        with open(nome, "wb") as f:
            f.write(sistema.nel_sistema(risposta) * volte + sistema.nel_sistema(ultima))
        conto = {"a_capo": 0, "coda": b""}

        def conta(dati):
            conto["a_capo"] += dati.count(b"\n")
            conto["coda"] = (conto["coda"] + dati)[-300:]
        with open(nome, "rb") as ingresso:
            p = Processo(comando(eseguibile), cartella, ingresso=ingresso, su_uscita=conta)
            try:
                stato = p.fino_alla_fine(time.monotonic() + durata)
            finally:
                p.uccidi()
        return conto["a_capo"], conto["coda"], bytes(p.errore), stato
