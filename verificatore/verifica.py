#!/usr/bin/env python3
"""Verifica di una soluzione scritta da uno studente: la compila e la fa girare
nella gabbia (gabbia.py) sui casi dell'esercizio (quelli che la consegna
descrive) come alla tastiera, e dice quali supera.

    ./verifica                     come si usa e l'elenco degli esercizi
    ./verifica NOME                la consegna dell'esercizio
    ./verifica NOME FILE           FILE: sorgente .c o .cpp, oppure un eseguibile
    ./verifica NOME CARTELLA       ogni .c e .cpp della cartella, in una tabella
    ./verifica CARTELLA            i file di uno studente, o una classe: una cartella
                                   per studente, o le consegne scaricate da Moodle
                                   (anche lo zip), in una griglia (classe.py)
    --rapporti DOVE                con una cartella: dove scrivere i rapporti, se no qui
    ./verifica --vpl DEST [NOME...]  gli esercizi come attivita' VPL (vpl.py)

Stato di uscita: 0 tutti i casi superati, 1 qualche caso non superato (o un
sorgente che non compila), 2 la verifica stessa non si e' potuta fare.

verifica_file() rende il risultato di un file intero, senza scrivere nulla:
compilazione, messaggi del compilatore e, per ogni caso, il verdetto con il
dialogo, la differenza, il suggerimento e le note. Il rapporto al terminale e
la tabella della cartella lo mostrano.
"""

import errno
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
from dataclasses import dataclass, field
from typing import List

import casi
import gabbia
import modello
import richiesta
import rapporti
import terminale
from modello import RADICE, casi_dell_esercizio

SORGENTI = richiesta.SORGENTI
TEMPO_COMPILAZIONE = float(os.environ.get("VERIFICA_COMPILAZIONE", "60"))  # secondi
MAX_SORGENTE = 1 << 20
MAX_ESEGUIBILE = 64 << 20
MESSAGGI_MOSTRATI = 50  # righe dei messaggi del compilatore
MESSAGGI_TENUTI = 16 << 10  # byte dei messaggi del compilatore


def esercizi():
    """{nome: cartella} degli esercizi, in ordine di cartella."""
    return modello.esercizi()


def leggibile(x):
    """Un testo venuto da fuori (messaggi, standard error, nomi di file) con
    ogni carattere di controllo in vista (\\x1b...), a capo e tabulazioni
    esclusi: cosi' nulla arriva al terminale come comando."""
    if isinstance(x, str):
        x = x.encode("utf-8", "surrogateescape")
    testo = x.decode("utf-8", "backslashreplace")
    return "".join(c if c.isprintable() or c in "\n\t" else
                   (f"\\x{ord(c):02x}" if ord(c) < 256 else f"\\u{ord(c):04x}") for c in testo)


def nome_leggibile(percorso):
    return leggibile(percorso).replace("\n", "\\n").replace("\t", "\\t")


# --- il risultato ----------------------------------------------------------------

@dataclass
class CasoGiudicato:
    """Un caso come l'ha giudicato il giudice: le righe sono quelle che lo
    spiegano sotto il verdetto (note comprese)."""
    nome: str
    superato: bool
    esito: str
    suggerimento: str = ""
    righe: List[str] = field(default_factory=list)


@dataclass
class Verifica(rapporti.ContaICasi):
    file: str  # come l'ha indicato chi verifica
    esercizio: str
    sorgente: bool  # un sorgente da compilare (se no un eseguibile)
    compilatore: str = ""
    compilato: bool = False
    messaggi: List[str] = field(default_factory=list)  # del compilatore, le prime righe, in vista
    messaggi_tagliati: int = 0  # righe dei messaggi non mostrate
    messaggi_interi: bytes = b""  # i messaggi del compilatore come sono (i primi KB), per il giudice
    spiegazioni: List[str] = field(default_factory=list)  # del giudice, se il sorgente non si compila
    problema: str = ""  # perche' non si compila, se non lo dicono i messaggi
    casi: List[CasoGiudicato] = field(default_factory=list)
    totale: int = 0  # i casi dell'esercizio
    sanitizer: bool = False  # un eseguibile con AddressSanitizer


# --- compilazione ------------------------------------------------------------

def compilatore(file):
    return "cc" if file.endswith(".c") else "c++"


def manca_qualcosa(file):
    """Il messaggio se manca il compilatore per questo sorgente, se no None."""
    if not file.endswith(SORGENTI):
        return None
    c = compilatore(file)
    if shutil.which(c) is None:
        pacchetto = "gcc" if c == "cc" else "g++"
        return (f"Manca il compilatore {c}: serve per compilare {nome_leggibile(os.path.basename(file))}.\n"
                f"Su Debian o Ubuntu: sudo apt-get install {pacchetto}")
    return None


def ambiente_del_compilatore():
    env = {"PATH": gabbia.PATH, "HOME": "/tmp", "TMPDIR": "/tmp", "LANG": "C.UTF-8"}
    for k in ("LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"):  # i messaggi nella lingua di chi verifica
        if k in os.environ:
            env[k] = os.environ[k]
    return env


def scrivi(percorso, contenuto):
    with open(percorso, "wb") as f:
        f.write(contenuto)


def compila(file, radice, v):
    """Compila il sorgente nella gabbia, in una cartella di lavoro che ha solo
    lui; riempie v (compilato, messaggi, problema) e rende il percorso
    dell'eseguibile (copiato nella radice) o None."""
    contenuto, perche = gabbia.leggi_senza_seguire(file, MAX_SORGENTE)
    if contenuto is None:
        v.problema = f"{nome_leggibile(os.path.basename(file))} {perche}"
        return None
    if len(contenuto) > MAX_SORGENTE:
        v.problema = f"il sorgente e' troppo grande (piu' di {MAX_SORGENTE >> 20} MB)"
        return None
    nome = os.path.basename(file)
    area = gabbia.Area(radice, "compilazione", gabbia.COMPILATORE)
    try:
        area.prepara(lambda cartella: scrivi(os.path.join(cartella, nome), contenuto))
        comando = [shutil.which(v.compilatore), "-O1", "-Wall", "-Wextra", "-fdiagnostics-color=never", "-pipe",
                   "-o", "programma", nome if not nome.startswith("-") else "./" + nome, "-lm"]
        g, fermata = gabbia.esegui(comando, area, gabbia.COMPILATORE, ambiente_del_compilatore(),
                                   TEMPO_COMPILAZIONE, max_uscita=MESSAGGI_TENUTI, ferma_dopo=3)
        if not esito_della_compilazione(g, fermata, v):
            return None
        return eseguibile_da_provare(os.path.join(area.lavoro, "programma"), radice, v)
    finally:
        gabbia.chiudi_area(area)


def esito_della_compilazione(g, fermata, v):
    """I messaggi del compilatore e, se non ha finito bene, il perche' (in v);
    vero se ha finito bene."""
    testo = leggibile(bytes(g.uscita)).rstrip("\n")
    righe = testo.split("\n") if testo else []
    v.messaggi = righe[:MESSAGGI_MOSTRATI]
    v.messaggi_interi = bytes(g.uscita)
    v.messaggi_tagliati = max(0, g.righe_uscita + (not bytes(g.uscita).endswith(b"\n") and bool(g.uscita))
                              - len(v.messaggi))
    if fermata == "tempo":
        v.problema = f"la compilazione non e' finita in {TEMPO_COMPILAZIONE:g} secondi"
    elif fermata == "fermo":
        v.problema = ("la compilazione si e' fermata: il compilatore aspetta qualcosa che non arriva "
                      "(un #include di un file speciale?)")
    elif g.stato != 0 and g.stato is not None and g.stato < 0:
        v.problema = f"il compilatore e' stato interrotto ({nome_segnale(-g.stato)})"
    return not fermata and g.stato == 0


def eseguibile_da_provare(file, radice, v):
    """Una copia dell'eseguibile nella radice, leggibile da chi lo esegue."""
    contenuto, perche = gabbia.leggi_senza_seguire(file, MAX_ESEGUIBILE)
    if contenuto is None or len(contenuto) > MAX_ESEGUIBILE:
        v.problema = f"{nome_leggibile(os.path.basename(file))} " + (perche or "e' troppo grande")
        return None
    copia = os.path.join(radice, "programma")
    with open(copia, "wb") as f:
        f.write(contenuto)
    os.chmod(copia, 0o755)
    v.compilato = True
    return copia


# --- un caso -----------------------------------------------------------------

def file_scritto(cartella, nome, massimo):
    """Un file che il programma doveva scrivere, per il giudice: (come l'ha
    trovato, i primi `massimo` byte). Non segue i collegamenti e non si blocca
    su un file speciale."""
    try:
        fd = os.open(os.path.join(cartella, nome), os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError as e:
        return ("collegamento" if e.errno == errno.ELOOP else "manca"), b""
    try:
        if not stat.S_ISREG(os.fstat(fd).st_mode):
            return "speciale", b""
        return "letto", os.read(fd, massimo)
    finally:
        os.close(fd)


def gabbia_non_partita(t):
    """Vero se la gabbia stessa non e' partita (bwrap lo dice sul suo standard
    error ed esce con 1, prima che il programma scriva qualsiasi cosa)."""
    return gabbia.senza_gabbia() is None and t.stato == 1 and not t.uscita and t.errore.startswith(b"bwrap: ")


def prova_caso(eseguibile, c, radice, sanitizer=False):
    """Fa girare un caso in una cartella di lavoro nuova; rende (la Traccia, i
    file scritti: nome -> (come, contenuto)). Se la gabbia non parte si
    riprova una volta; la seconda la verifica si ferma e lo dice, invece di
    dare la colpa al programma."""
    for volta in (1, 2):
        area = gabbia.Area(radice, "caso", gabbia.PROGRAMMA)
        try:
            area.prepara(lambda cartella: modello.prepara_cartella(c, cartella))
            traccia = terminale.esegui([eseguibile], area, c.passi, c.orologio, leggibili=[eseguibile],
                                       sanitizer=sanitizer)
            if gabbia_non_partita(traccia):
                if volta == 2:
                    raise gabbia.GabbiaGuasta(leggibile(traccia.errore.splitlines()[0]))
                continue
            scritti = {nome: file_scritto(area.lavoro, nome, len(atteso) + 1) for nome, atteso in c.scritti.items()}
            return traccia, scritti
        finally:
            gabbia.chiudi_area(area)


# --- il giudice ------------------------------------------------------------------

GIUDICE = os.environ.get("VERIFICA_GIUDICE") or os.path.join(RADICE, "build", "bin", "giudice")


def nome_segnale(n):
    try:
        return signal.Signals(n).name
    except ValueError:
        return f"segnale {n}"


def richiesta_al_giudice(v, indici, prove):
    """Le tracce dei casi (indici nel casi.txt) come le legge il giudice."""
    limiti = gabbia.effettivi(gabbia.PROGRAMMA, gabbia.senza_gabbia() is None)
    righe = [b"limiti %g %g %d %g %d %d" % (terminale.ATTESA, terminale.DURATA, terminale.MAX_USCITA, limiti.cpu,
                                            limiti.file, limiti.memoria)]
    if v.sorgente:
        nome = os.path.basename(v.file).encode("utf-8", "surrogateescape")
        righe += [b"sorgente %d\n" % len(nome) + nome,
                  b"compilazione %d\n" % len(v.messaggi_interi) + v.messaggi_interi]
    for indice, (t, scritti) in zip(indici, prove):
        righe += [b"caso %d" % indice, b"uscita %d\n" % len(t.uscita) + t.uscita,
                  b"attese %d" % len(t.attese) + b"".join(b" %d" % a for a in t.attese), b"fine " + t.fine.encode(),
                  b"cpu %g" % t.cpu, b"errore %d\n" % len(t.errore) + t.errore]
        if t.stato is not None and t.stato < 0:
            righe.append(b"segnale " + nome_segnale(-t.stato).replace(" ", "_").encode())
        elif t.stato is not None:
            righe.append(b"stato %d" % t.stato)
        righe += [b"fermato"] * t.fermato + [b"memoria_esaurita"] * t.memoria_esaurita + [b"non_letto %d" % t.non_letto]
        for nome, (come, contenuto) in scritti.items():
            righe.append(b"scritto %s %s %d\n" % (nome.encode(), come.encode(), len(contenuto)) + contenuto)
    return b"\n".join(righe) + b"\n"


def giudica(v, indici=(), prove=()):
    """Il giudizio del giudice: v.casi (CasoGiudicato per ogni caso provato)
    e, per un sorgente che non si compila, v.spiegazioni."""
    casi_txt = os.path.join(esercizi()[v.esercizio], casi.NOME_FILE)
    try:
        r = subprocess.run([GIUDICE, casi_txt], input=richiesta_al_giudice(v, indici, prove), capture_output=True, timeout=120)
    except OSError as e:
        raise GiudiceGuasto(f"il giudice non parte ({e.strerror}): {GIUDICE}") from None
    if r.returncode != 0:
        raise GiudiceGuasto(leggibile(r.stderr).strip() or f"il giudice si e' fermato con stato {r.returncode}")
    giudizio = json.loads(r.stdout)
    v.spiegazioni = giudizio["compilazione"]
    v.casi = [CasoGiudicato(g["nome"], g["superato"], g["esito"], g["suggerimento"], g["righe"])
              for g in giudizio["casi"]]


class GiudiceGuasto(Exception):
    """Il giudice non ha giudicato: la verifica non puo' andare avanti."""


# --- un file intero ------------------------------------------------------------

def verifica_file(nome, file, casi=None, radice=None, sanitizer=False):
    """Compila (se e' un sorgente) e prova il file su tutti i casi
    dell'esercizio; rende la Verifica, senza scrivere nulla. La radice
    temporanea, se non e' data, si crea e si cancella qui. sanitizer: un
    eseguibile con AddressSanitizer (lo dice chi verifica, con --sanitizer)."""
    casi = casi_dell_esercizio(nome) if casi is None else casi
    v = Verifica(file, nome, file.endswith(SORGENTI), totale=len(casi), sanitizer=sanitizer)
    propria = radice is None
    radice = gabbia.cartella_temporanea() if propria else radice
    try:
        if v.sorgente:
            v.compilatore = compilatore(file)
            eseguibile = compila(file, radice, v)
        else:
            eseguibile = eseguibile_da_provare(file, radice, v)
        if eseguibile is None:
            if v.sorgente:
                giudica(v)
            return v
        prove = [prova_caso(eseguibile, c, radice, v.sanitizer) for c in casi]
        tutti = modello.casi(nome)
        giudica(v, [next(k for k, x in enumerate(tutti) if x is c) for c in casi], prove)
        return v
    finally:
        if propria:
            gabbia.rimuovi_temporanea(radice)


# --- i due modi ----------------------------------------------------------------

def righe_della_compilazione(v):
    righe = list(v.messaggi)
    if v.messaggi_tagliati:
        righe.append(f"... (altre {v.messaggi_tagliati} righe di messaggi del compilatore non mostrate)")
    return righe


def righe_prima_dei_casi(v):
    """La compilazione e, se il file non si puo' provare, il perche'."""
    nome, righe = nome_leggibile(v.file), []
    if v.sorgente:
        righe.append(f"Compilo {nome} con {v.compilatore}...")
        righe += righe_della_compilazione(v)
    if not v.compilato:
        if v.sorgente:
            righe.append(f"Errore di compilazione: {nome_leggibile(os.path.basename(v.file))} non si compila"
                         + (f": {v.problema}" if v.problema else " (i messaggi del compilatore sono qui sopra)") + ".")
            righe += ["Suggerimento: " + s for s in v.spiegazioni]
        else:
            righe.append(f"Non posso provare {nome}: {v.problema}.")
    return righe


def righe_dei_casi(v):
    """Per ogni caso (CasoGiudicato, le righe sotto il verdetto); un difetto
    comune a piu' casi si spiega una volta sola."""
    return rapporti.casi_raggruppati(v.casi)


def scrivi_verifica(v, scrivi=print):
    """Il rapporto per chi verifica un file solo, riga per riga."""
    for x in righe_prima_dei_casi(v):
        scrivi(x)
    if v.compilato:
        scrivi(f"Verifico {nome_leggibile(v.file)} sui casi di {v.esercizio}:")
        for r, righe in righe_dei_casi(v):
            scrivi(f"  {'superato    ' if r.superato else 'NON SUPERATO'}  {r.nome}")
            for x in righe:
                scrivi("      " + x)
    scrivi(f"Casi superati: {v.superati} su {v.totale}")


def uno_studente(nome, file, sanitizer=False):
    v = verifica_file(nome, file, sanitizer=sanitizer)
    scrivi_verifica(v)
    return 0 if v.tutto_bene else 1


def uso():
    print("Uso:\n"
          "  ./verifica FILE            verifica una soluzione: il nome del file dice l'esercizio\n"
          "                             (mean_age.c, times_table.cpp, o un eseguibile)\n"
          "  ./verifica NOME FILE       verifica una soluzione dell'esercizio NOME\n"
          "  ./verifica NOME CARTELLA   verifica ogni .c e .cpp della cartella su un esercizio\n"
          "  ./verifica CARTELLA        i file di uno studente, uno per esercizio (mean_age.c...);\n"
          "                             oppure una classe: una sottocartella per studente\n"
          "  ./verifica CONSEGNE.zip    una classe: le consegne scaricate da Moodle (anche scompattate)\n"
          "  ./verifica NOME CLASSE     una classe, un esercizio: vale ogni .c e .cpp di ogni studente\n"
          "  ./verifica NOME            mostra la consegna dell'esercizio\n"
          "  ./verifica --vpl DESTINAZIONE [NOME...]   gli esercizi come attivita' VPL di Moodle\n"
          "Con una classe, o con NOME CARTELLA, compare una griglia e si scrivono i rapporti\n"
          "(risultati.csv, risultati.html...) nella cartella corrente, o in quella di --rapporti\n"
          "CARTELLA (mai in quella verificata); con i file di uno studente, solo se c'e' --rapporti.\n"
          "Il voto proposto: --scala 2-10, --non-compila VOTO, --manca VOTO|no, --tutto-o-niente.\n"
          "Con Moodle: --foglio FOGLIO.csv (il foglio dei voti scaricato) lo compila; --colonne\n"
          "\"Identifier;Grade;Feedback comments\" se le sue intestazioni sono in un'altra lingua.\n"
          "\nEsercizi:")
    cartella_prima = None
    for nome, cartella in esercizi().items():
        gruppo = os.path.basename(os.path.dirname(cartella))
        if gruppo != cartella_prima:
            print(f"  {gruppo}/")
            cartella_prima = gruppo
        print(f"    {nome}")


def ferma_l_orologio(casi):
    """Vero se qualche caso gira con l'orologio fermo (libfaketime)."""
    return any(c.orologio is not None for c in casi)


def manca_faketime(casi):
    if ferma_l_orologio(casi) and modello.libreria_faketime() is None:
        return ("Manca libfaketime: serve a fermare l'orologio per gli esercizi dei numeri casuali.\n"
                "Su Debian o Ubuntu: sudo apt-get install faketime")
    return None


def avvisa_se_senza_gabbia():
    motivo = gabbia.senza_gabbia()
    if motivo:
        print(f"Attenzione: la gabbia (bwrap) qui non funziona ({leggibile(motivo)}); i programmi girano "
              "con i soli limiti di tempo, memoria, file e processi.", file=sys.stderr)


def da_verificare(r):
    """Che cosa fa verificare la Richiesta: (i file, gli esercizi). Tutti e
    due vuoti se non si verifica nulla."""
    if r.cosa == "file":
        return [r.percorso], [r.esercizio]
    if r.cosa in ("classe", "studente", "cartella"):
        import classe
        return classe.da_verificare(r)
    return [], []


def che_cosa_serve(r):
    """Quello che serve sulla macchina per la Richiesta, una parola per cosa:
    gabbia (bwrap), cc e c++ (i compilatori), orologio (libfaketime). Lo
    chiede lo script ./verifica, che installa quello che manca."""
    file, nomi = da_verificare(r)
    serve = ["gabbia"] if file else []
    serve += sorted({compilatore(f) for f in file if f.endswith(SORGENTI)})
    if any(ferma_l_orologio(casi_dell_esercizio(n)) for n in nomi):
        serve.append("orologio")
    return serve


def consegna(nome):
    testo = os.path.join(esercizi()[nome], "consegna.md")
    if not os.path.exists(testo):
        print(f"La consegna di {nome} non c'e' ancora ({os.path.relpath(testo, RADICE)}).")
        return 2
    with open(testo, encoding="utf-8") as f:
        sys.stdout.write(f.read())
    return 0


def un_file(nome, file, sanitizer=False):
    if not os.path.lexists(file):
        print(f"Il file {nome_leggibile(file)} non c'e'.")
        return 2
    messaggio = manca_faketime(casi_dell_esercizio(nome)) or manca_qualcosa(file)
    if messaggio:
        print(messaggio)
        return 2
    if not file.endswith(SORGENTI) and not os.access(file, os.X_OK):
        print(f"{nome_leggibile(file)} non e' un sorgente .c o .cpp e non e' un eseguibile.")
        return 2
    avvisa_se_senza_gabbia()
    return uno_studente(nome, file, sanitizer)


def main(argomenti):
    serve = argomenti[:1] == ["--serve"]
    r = richiesta.leggi(argomenti[1:] if serve else argomenti)
    if serve:
        print("\n".join(che_cosa_serve(r)))
        return 0
    if r.cosa == "vpl":
        import vpl
        return vpl.main(r.altri)
    if r.cosa == "uso":
        uso()
        return 0
    if r.cosa == "errore":
        print(leggibile(r.messaggio) + "\n")
        uso()
        return 2
    if r.cosa == "consegna":
        return consegna(r.esercizio)
    if r.cosa == "file":
        return un_file(r.esercizio, r.percorso, r.sanitizer)
    import classe  # una cartella, o le consegne di Moodle
    return classe.main(r)


class Interrotta(Exception):
    pass


def interrompi(numero, _):
    raise Interrotta(nome_segnale(numero))


def avvia(argomenti):
    """main, con la pulizia alla fine in ogni caso: dopo un segnale (Ctrl-C,
    SIGTERM, SIGHUP) o un errore si fermano le gabbie e si cancellano le
    cartelle temporanee, e si dice in una riga che cosa e' successo."""
    for flusso in (sys.stdout, sys.stderr):  # un terminale in Latin-1 mostra \u2019 invece di fallire
        flusso.reconfigure(errors="backslashreplace")
    segnali = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
    for s in segnali:
        signal.signal(s, interrompi)
    stato = 2
    try:
        stato = main(argomenti)
        sys.stdout.flush()
    except Interrotta as e:
        for s in segnali:
            signal.signal(s, signal.SIG_IGN)
        print(f"\nVerifica interrotta ({e}).", file=sys.stderr)
    except BrokenPipeError:  # ./verifica ... | head
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
    except (gabbia.GabbiaGuasta, GiudiceGuasto, OSError) as e:
        print(f"La verifica non si puo' fare: {leggibile(str(e))}", file=sys.stderr)
    finally:
        for s in segnali:
            signal.signal(s, signal.SIG_IGN)
        gabbia.chiudi_tutto()
    return stato


if __name__ == "__main__":
    sys.modules["verifica"] = sys.modules[__name__]  # classe.py usa questo modulo, non una sua copia
    sys.exit(avvia(sys.argv[1:]))
