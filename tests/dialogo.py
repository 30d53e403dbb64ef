#!/usr/bin/env python3
"""Prove dall'esterno degli esercizi: si avvia il programma compilato, gli si
danno le risposte come farebbe uno studente e si confronta byte per byte quello
che scrive.

Uso: dialogo.py [--emulatore PROGRAMMA]... [--sistema windows] ESEGUIBILE FILE_DEI_CASI
     dialogo.py ... CARTELLA_ESEGUIBILI FILE_DEI_CASI

Il file dei casi si chiama come il programma (casi/jury_scores.py prova
bin/jury_scores, se si da' la cartella) e definisce CASI, una lista di casi. Un
caso e' di solito una trascrizione della sessione al terminale, con le risposte
fra graffe:

    caso("un candidato",
         "\\nInserisci il numero dei candidati {1}"
         "\\nInserisci nome del candidato {Anna}...")

Il testo fuori dalle graffe e' quanto il programma deve scrivere; ogni {risposta}
viene mandata, seguita da un a capo, solo dopo che tutto il testo che la precede
e' arrivato attraverso la pipe. Se non arriva entro ATTESA secondi (per esempio
perche' il programma non ha svuotato l'uscita prima di aspettare la risposta) il
caso fallisce invece di restare appeso. Alla fine lo standard input si chiude e
si controllano l'uscita completa, lo stato 0 e lo standard error vuoto.

Ogni caso gira in una cartella temporanea nuova, dove si possono mettere i file
di dati. Un caso puo' anche essere una funzione prova(eseguibile) che solleva
AssertionError se qualcosa non va, per le proprieta' che una trascrizione non
esprime (i numeri casuali).

Gli stessi casi provano i programmi compilati per un altro sistema: Windows,
compilato da Linux, sotto Wine. --emulatore (anche piu' volte, una parola per
volta) si mette davanti a ogni avvio; con --sistema windows ogni "\n" atteso
nell'uscita e nei file scritti, e ogni a capo mandato, diventa "\r\n", come
scrive e legge un programma di Windows, e i numeri casuali sono quelli della
sua libreria C. Un caso che su quel sistema non ha senso lo dice con
salta_sotto_emulatore(motivo): compare come SALTATO, con il motivo.
"""

import glob
import importlib.util
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from typing import Callable, Optional

ATTESA = float(os.environ.get("ATTESA", "5"))  # secondi per ogni scambio
DURATA_MASSIMA = float(os.environ.get("DURATA_MASSIMA", "60"))  # secondi per caso

# I testi dei programmi sono a un byte per carattere: "\xe8" e' il byte 0xE8.
CODIFICA = "latin-1"

# Il sistema dei programmi provati, dalla riga di comando: il programma che li
# avvia (nessuno se girano qui), il sistema ("" questo stesso) e l'a capo dei
# suoi file di testo.
EMULATORE = []
SISTEMA = ""
A_CAPO = b"\n"


def nel_sistema(testo):
    """Il testo (byte) con l'a capo del sistema dei programmi provati."""
    return testo.replace(b"\n", A_CAPO)


def dal_sistema(uscita):
    """L'uscita del programma con "\n" al posto dell'a capo del suo sistema;
    un a capo diverso (un "\n" da solo da un programma di Windows) fa fallire."""
    testo = uscita.replace(A_CAPO, b"\n")
    if nel_sistema(testo) != uscita:
        raise Fallito(f"a capo che non sono {A_CAPO!r}: {uscita[:200]!r}")
    return testo


def comando(eseguibile, prima=()):
    """La riga di comando che avvia il programma; `prima` va davanti a tutto."""
    return [*prima, *EMULATORE, eseguibile]


class Saltato(Exception):
    pass


def salta_sotto_emulatore(motivo):
    """Per i casi che provano qualcosa di questo sistema, che un emulatore non ha:
    sotto un emulatore il caso si salta, e compare come saltato con il motivo."""
    if EMULATORE:
        raise Saltato(motivo)


@dataclass
class Caso:
    nome: str
    passi: list  # coppie (uscita attesa, risposta da mandare o None)
    file: dict = field(default_factory=dict)  # nome -> contenuto, nella cartella di lavoro
    prepara: Optional[Callable] = None  # prepara(cartella), prima dell'avvio
    dopo: Optional[Callable] = None  # dopo(cartella), controlli sui file scritti
    ingresso_finale: bytes = b""  # mandato dopo l'ultima risposta, senza a capo
    orologio: Optional[int] = None  # secondo a cui fermare l'orologio (faketime, TZ=UTC)
    esercizio: bool = False  # lo descrive l'esercizio stesso: ./verifica lo usa


def caso(nome, trascrizione, file=None, prepara=None, dopo=None, ingresso_finale=b"", orologio=None):
    """Un caso descritto dalla trascrizione della sessione, risposte fra graffe."""
    pezzi = re.split(r"\{([^}]*)\}", trascrizione)
    passi = []
    for i in range(0, len(pezzi), 2):
        risposta = pezzi[i + 1] if i + 1 < len(pezzi) else None
        passi.append((pezzi[i].encode(CODIFICA),
                      None if risposta is None else (risposta + "\n").encode(CODIFICA)))
    if isinstance(ingresso_finale, str):
        ingresso_finale = ingresso_finale.encode(CODIFICA)
    return Caso(nome, passi, dict(file or {}), prepara, dopo, ingresso_finale, orologio)


def esercizio(c):
    """Segna un caso come parte dell'esercizio stesso: risposte ben formate e file
    di dati, il comportamento di ogni soluzione corretta scritta dalla consegna.
    Gli altri casi (risposte sbagliate, fine dell'input, numeri fuori intervallo,
    scelte di questo progetto) restano prove dei nostri programmi soltanto."""
    c.esercizio = True
    return c


def libreria_faketime():
    """Dove sta libfaketime, o None."""
    trovate = glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1")
    return trovate[0] if trovate else None


def orologio_fermo(t, env=None):
    """Il prefisso e l'ambiente per avviare un programma con l'orologio fermo (non
    solo fatto partire) al secondo t, in UTC.

    libfaketime si carica direttamente: il comando faketime per ogni avvio crea un
    segmento di memoria condivisa con il proprio numero di processo, e se ne trova
    uno rimasto da un processo ucciso con lo stesso numero non parte affatto."""
    env = dict(os.environ if env is None else env)
    asan = env.get("ASAN_OPTIONS")
    env.update(LD_PRELOAD=libreria_faketime() or "libfaketime.so.1", TZ="UTC", FAKETIME_DONT_RESET="1",
               FAKETIME=time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(t)),
               # libfaketime entra prima di AddressSanitizer, che altrimenti si rifiuta
               ASAN_OPTIONS=(asan + ":" if asan else "") + "verify_asan_link_order=0")
    return [], env


class Fallito(AssertionError):
    pass


def mostra(b, da, quanti=60):
    return repr(b[max(0, da - quanti):da + quanti])


def confronta(ottenuto, atteso, dove):
    if ottenuto == atteso:
        return
    i = next((k for k in range(min(len(ottenuto), len(atteso))) if ottenuto[k] != atteso[k]),
             min(len(ottenuto), len(atteso)))
    raise Fallito(f"{dove}: l'uscita differisce al byte {i}\n"
                  f"  attesa:  {mostra(atteso, i)}\n  ottenuta: {mostra(ottenuto, i)}")


class Processo:
    """Un programma avviato con le tre pipe, letto senza mai bloccarsi."""

    def __init__(self, comando, cartella, env=None):
        self.p = subprocess.Popen(comando, cwd=cartella, env=env, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.uscita = bytearray()
        self.errore = bytearray()
        self.aperti = {self.p.stdout.fileno(): self.uscita, self.p.stderr.fileno(): self.errore}

    def pompa(self, secondi):
        """Raccoglie quanto arriva per al piu' `secondi`; falso se non arriva piu' nulla."""
        if not self.aperti:
            return False
        pronti, _, _ = select.select(list(self.aperti), [], [], max(0.0, secondi))
        for fd in pronti:
            dati = os.read(fd, 1 << 16)
            if dati:
                self.aperti[fd] += dati
            else:
                del self.aperti[fd]
        return True

    def attendi_uscita(self, atteso, scadenza):
        """Aspetta che l'uscita sia lunga almeno quanto `atteso`, poi la confronta."""
        while len(self.uscita) < len(atteso):
            if time.monotonic() > scadenza or not self.pompa(scadenza - time.monotonic()):
                break
        arrivato = bytes(self.uscita[:len(atteso)])
        if len(arrivato) < len(atteso) and atteso.startswith(arrivato):
            return False  # fin qui giusto, ma il resto non e' arrivato
        confronta(arrivato, atteso, "prima della risposta")
        return True

    def manda(self, dati):
        try:
            self.p.stdin.write(dati)
            self.p.stdin.flush()
        except BrokenPipeError:
            pass

    def chiudi_ingresso(self):
        try:
            self.p.stdin.close()
        except BrokenPipeError:
            pass

    def fino_alla_fine(self, scadenza):
        while self.aperti and time.monotonic() < scadenza:
            self.pompa(scadenza - time.monotonic())
        try:
            return self.p.wait(max(0.0, scadenza - time.monotonic()))
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
            raise Fallito("il programma non e' terminato in tempo")

    def uccidi(self):
        if self.p.poll() is None:
            self.p.kill()
        self.p.wait()


def cartella_al_posto_di(nome):
    """Per `prepara`: una cartella con il nome del file di dati."""
    return lambda cartella: os.mkdir(os.path.join(cartella, nome))


def scrivi_file(cartella, file):
    for nome, contenuto in file.items():
        if isinstance(contenuto, str):
            contenuto = contenuto.encode(CODIFICA)
        with open(os.path.join(cartella, nome), "wb") as f:
            f.write(contenuto)


class NienteInUscita(Fallito):
    """Il programma non ha scritto nulla, neppure la prima domanda."""


def esegui_caso(eseguibile, c):
    try:
        esegui_caso_una_volta(eseguibile, c)
    except NienteInUscita as e:
        # Sotto Wine, su una macchina carica, raramente un programma non parte
        # proprio: non scrive nulla. Lo stesso caso si riprova una volta; un
        # difetto vero del programma si ripete, e il caso fallisce.
        if not EMULATORE:
            raise
        print(f"riprovo {os.path.basename(eseguibile)}: sotto l'emulatore non ha scritto nulla ({e})")
        esegui_caso_una_volta(eseguibile, c)


def esegui_caso_una_volta(eseguibile, c):
    with tempfile.TemporaryDirectory() as cartella:
        scrivi_file(cartella, c.file)
        if c.prepara:
            c.prepara(cartella)
        prima, env = orologio_fermo(c.orologio) if c.orologio is not None else ([], None)
        pr = Processo(comando(eseguibile, prima), cartella, env)
        try:
            fine = time.monotonic() + DURATA_MASSIMA
            atteso = b""
            for testo, risposta in c.passi:
                atteso += nel_sistema(testo)
                if risposta is None:
                    continue
                if not pr.attendi_uscita(atteso, min(fine, time.monotonic() + ATTESA)):
                    raise Fallito(f"dopo {ATTESA} s non e' ancora arrivato {mostra(atteso, len(atteso))}"
                                  f" (la domanda non e' stata mandata prima di aspettare la risposta?)")
                pr.manda(nel_sistema(risposta))
            pr.manda(nel_sistema(c.ingresso_finale))
            pr.chiudi_ingresso()
            stato = pr.fino_alla_fine(fine)
        finally:
            pr.uccidi()
        if not pr.uscita and atteso:
            raise NienteInUscita(f"nessun byte in uscita; stato {stato}, "
                                 f"standard error {bytes(pr.errore[:200])!r}")
        confronta(bytes(pr.uscita), atteso, "uscita completa")
        if pr.errore:
            raise Fallito(f"standard error non vuoto: {bytes(pr.errore[:200])!r}")
        if stato != 0:
            raise Fallito(f"stato di uscita {stato}, atteso 0")
        if c.dopo:
            c.dopo(cartella)


def esegui(eseguibile, ingresso=b"", cartella=None, prima=(), env=None, durata=DURATA_MASSIMA):
    """Avvia il programma con tutto l'ingresso in una volta; rende (uscita, errore, stato).

    `prima` si mette davanti al comando (per esempio faketime con la sua data)."""
    propria = cartella is None
    if propria:
        cartella = tempfile.mkdtemp()
    try:
        r = subprocess.run(comando(eseguibile, prima), input=ingresso, capture_output=True,
                           cwd=cartella, env=env, timeout=durata)
        return r.stdout, r.stderr, r.returncode
    finally:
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
            f.write(nel_sistema(risposta) * volte + nel_sistema(ultima))
        with open(nome, "rb") as ingresso, tempfile.TemporaryFile() as errore:
            p = subprocess.Popen(comando(eseguibile), cwd=cartella, stdin=ingresso,
                                 stdout=subprocess.PIPE, stderr=errore)
            a_capo, coda = 0, b""
            scadenza = time.monotonic() + durata
            try:
                while True:
                    assert time.monotonic() < scadenza, "il programma non e' terminato in tempo"
                    if not select.select([p.stdout], [], [], 1)[0]:
                        continue
                    dati = os.read(p.stdout.fileno(), 1 << 20)
                    if not dati:
                        break
                    a_capo += dati.count(b"\n")
                    coda = (coda + dati)[-300:]
                stato = p.wait(max(1, scadenza - time.monotonic()))
            finally:
                if p.poll() is None:
                    p.kill()
                    p.wait()
            errore.seek(0)
            return a_capo, coda, errore.read(), stato


def main():
    global A_CAPO, SISTEMA
    argomenti = sys.argv[1:]
    while len(argomenti) > 2 and argomenti[0] in ("--emulatore", "--sistema"):
        opzione, valore, argomenti = argomenti[0], argomenti[1], argomenti[2:]
        if opzione == "--emulatore":
            EMULATORE.append(valore)
        elif valore == "windows":
            SISTEMA, A_CAPO = valore, b"\r\n"
        else:
            argomenti = []  # sistema sconosciuto
    if len(argomenti) != 2:
        print(__doc__)
        return 2
    eseguibile, file_casi = argomenti
    programma = os.path.splitext(os.path.basename(file_casi))[0]
    if os.path.isdir(eseguibile):
        eseguibile = os.path.join(eseguibile, programma)
    eseguibile = os.path.abspath(eseguibile)
    sys.modules.setdefault("dialogo", sys.modules[__name__])  # i casi importano da qui
    spec = importlib.util.spec_from_file_location("casi_" + programma, file_casi)
    modulo = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(modulo)

    passati = falliti = saltati = 0
    for c in modulo.CASI:
        nome = c.nome if isinstance(c, Caso) else c.__name__
        try:
            if isinstance(c, Caso):
                esegui_caso(eseguibile, c)
            else:
                c(eseguibile)
            passati += 1
            print(f"ok      {programma}: {nome}")
        except Saltato as e:
            saltati += 1
            print(f"SALTATO {programma}: {nome}\n  {e}")
        except Exception as e:  # un caso che si rompe e' un caso fallito, gli altri vanno avanti
            falliti += 1
            print(f"FALLITO {programma}: {nome}\n  {e}")
    print(f"{passati} passed, {falliti} failed" + (f", {saltati} skipped" if saltati else ""))
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
