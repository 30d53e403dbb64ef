#!/usr/bin/env python3
"""Verifica di una soluzione scritta da uno studente: la compila e la fa girare
nella gabbia (gabbia.py) sui casi dell'esercizio (quelli che la consegna
descrive) come alla tastiera, e dice quali supera.

    ./verifica                     come si usa e l'elenco degli esercizi
    ./verifica NOME                la consegna dell'esercizio
    ./verifica NOME FILE           FILE: sorgente .c o .cpp, oppure un eseguibile
    ./verifica NOME CARTELLA       ogni .c e .cpp della cartella, in una tabella
    ./verifica CARTELLA            una classe: una cartella per studente, con i
                                   file degli esercizi (mean_age.c, ...), in una griglia
    --rapporti DOVE                con una cartella: dove scrivere risultati.csv e
                                   risultati.html (rapporti.py), se no qui
    ./verifica --vpl DEST [NOME...]  gli esercizi come attivita' VPL (vpl.py)

Stato di uscita: 0 tutti i casi superati, 1 qualche caso non superato (o un
sorgente che non compila), 2 la verifica stessa non si e' potuta fare.

verifica_file() rende il risultato di un file intero, senza scrivere nulla:
compilazione, messaggi del compilatore e, per ogni caso, il verdetto con il
dialogo, la differenza, il suggerimento e le note. Il rapporto al terminale e
la tabella della cartella lo mostrano.
"""

import difflib
import os
import re
import shutil
import signal
import stat
import sys
from dataclasses import dataclass, field
from typing import List, Optional

import gabbia
import modello
import rapporti
import terminale
from modello import CODIFICA, RADICE, casi_dell_esercizio, visibile

SORGENTI = (".c", ".cpp", ".cc", ".cxx")
TEMPO_COMPILAZIONE = float(os.environ.get("VERIFICA_COMPILAZIONE", "60"))  # secondi
MAX_SORGENTE = 1 << 20
MAX_ESEGUIBILE = 64 << 20
MESSAGGI_MOSTRATI = 50  # righe dei messaggi del compilatore
MESSAGGI_TENUTI = 16 << 10  # byte dei messaggi del compilatore
CITAZIONE = 1 << 10  # byte al piu' di un testo citato in un suggerimento
RIGHE_CITATE = 3  # righe al piu' di un testo citato in un suggerimento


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
class Differenza:
    atteso: str  # il pezzo di testo atteso attorno al punto, invisibili in vista
    ottenuto: str  # lo stesso pezzo di quello scritto
    colonna: int  # dove comincia la differenza, nei due pezzi


@dataclass
class EsitoCaso:
    nome: str
    superato: bool
    esito: str  # l'esito dell'esecuzione (terminale.Esecuzione)
    file: List[str] = field(default_factory=list)  # i file di dati del caso, in vista
    dialogo: List[str] = field(default_factory=list)  # il dialogo atteso fino al problema
    differenza: Optional[Differenza] = None
    suggerimento: Optional[str] = None
    note: List[str] = field(default_factory=list)


@dataclass
class Verifica(rapporti.ContaICasi):
    file: str  # come l'ha indicato chi verifica
    esercizio: str
    sorgente: bool  # un sorgente da compilare (se no un eseguibile)
    compilatore: str = ""
    compilato: bool = False
    messaggi: List[str] = field(default_factory=list)  # del compilatore, le prime righe, in vista
    messaggi_tagliati: int = 0  # righe dei messaggi non mostrate
    problema: str = ""  # perche' non si compila, se non lo dicono i messaggi
    casi: List[EsitoCaso] = field(default_factory=list)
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
        area.prepara(lambda cartella: modello.scrivi_file(cartella, {nome: contenuto}))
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

def prova_caso(eseguibile, c, radice, sanitizer=False):
    """Fa girare un caso in una cartella di lavoro nuova; rende l'Esecuzione."""
    area = gabbia.Area(radice, "caso", gabbia.PROGRAMMA)
    try:
        def prepara(cartella):
            modello.scrivi_file(cartella, c.file)
            if c.prepara:
                c.prepara(cartella)
        area.prepara(prepara)
        e = terminale.esegui([eseguibile], area, c.passi, c.orologio, leggibili=[eseguibile],
                             sanitizer=sanitizer)
        if e.esito == "ok":
            sbagliato = modello.file_scritti_sbagliati(c, area.lavoro)
            if sbagliato:
                e.esito, e.dettaglio = "file", sbagliato
        return e
    finally:
        gabbia.chiudi_area(area)


# --- i suggerimenti ---------------------------------------------------------------

def prima_differenza(a, b):
    n = min(len(a), len(b))
    return next((i for i in range(n) if a[i] != b[i]), n)


NUMERO = re.compile(rb"-?\d+(\.\d*)?")


def numero_in(b, i):
    """Il numero che in b contiene la posizione i (o finisce li', alla fine di b), o None."""
    inizio = i
    while inizio > 0 and b[inizio - 1] in b"0123456789.-":
        inizio -= 1
    m = NUMERO.match(b, inizio)
    return m.group(0) if m and (m.end() > i or m.start() < i == len(b)) else None


def decimali(numero):
    return len(numero.split(b".")[1]) if b"." in numero else 0


def quanti_decimali(n):
    return "1 decimale" if n == 1 else f"{n} decimali"


def pezzo_in(b, i, massimo=30):
    """Il pezzo di b dall'inizio della parola che contiene la posizione i alla
    fine della riga (al piu' `massimo` caratteri)."""
    inizio = i
    while inizio > 0 and b[inizio - 1:inizio].isalnum():
        inizio -= 1
    fine = b.find(b"\n", i)
    fine = len(b) if fine < 0 else fine
    return b[inizio:min(fine, inizio + massimo)] + (b"..." if fine > inizio + massimo else b"")


def riga_di(b, massimo=30):
    """L'inizio di b fino al primo a capo compreso (al piu' `massimo` byte)."""
    n = b.find(b"\n")
    return b[:min(massimo, n + 1 if n >= 0 else len(b))]


def fine_di_domanda(c, i):
    """Vero se la posizione i e' l'ultimo carattere prima di una risposta."""
    n = 0
    for t, r in c.passi:
        n += len(t)
        if n - 1 == i and r is not None:
            return True
    return False


A_CAPO = b"\n"


def t(b):
    """Un pezzo di testo da mettere fra « » in un suggerimento: al piu' qualche
    riga e un KB, poi quanti byte restano (l'uscita di un programma puo' essere
    di megabyte, su una riga sola)."""
    fine = min(len(b), CITAZIONE)
    a_capo = -1
    for _ in range(RIGHE_CITATE):
        a_capo = b.find(b"\n", a_capo + 1, fine)
        if a_capo < 0:
            break
    if a_capo >= 0:
        fine = a_capo + 1
    return visibile(b[:fine]) + (f"... (altri {len(b) - fine} byte)" if fine < len(b) else "")


def domanda_ripetuta(e, c):
    """La domanda che il programma, dopo la differenza, scrive ancora e ancora
    (tre volte di fila almeno) senza aspettare la risposta, o None."""
    i = prima_differenza(e.uscita, e.atteso)
    inizio = max(0, e.uscita.rfind(b"\n", 0, i + 1))  # dall'inizio della riga della differenza
    coda, resto = e.uscita[inizio:], e.atteso[inizio:]
    for testo, risposta in c.passi:
        domanda = testo[testo.rfind(b"\n"):] if b"\n" in testo else testo
        if risposta is not None and domanda.strip() and domanda * 3 in coda and domanda * 3 not in resto:
            return domanda
    return None


def risposta_che_non_si_legge(e, c):
    """Fra le risposte battute, quella che una lettura di un intero non consuma
    tutta (un numero con la virgola, una parola); se no l'ultima."""
    battute = [r.rstrip(b"\n") for _, r in c.passi if r is not None][:e.passo]
    for r in battute:
        if not re.fullmatch(rb"\s*[-+]?\d+\s*", r):
            return r
    return battute[-1] if battute else b""


def colonne(riga):
    """Le colonne di una riga: i campi fra tabulazioni, o i caratteri di una
    riga fatta di un carattere solo (una riga di asterischi)."""
    if b"\t" in riga:
        return riga.rstrip(b"\t").split(b"\t")
    if riga and riga == riga[:1] * len(riga):
        return list(riga)
    return None


def per_righe(e, c):
    """Il suggerimento che si vede riga per riga (una riga che manca, una in
    piu', una scritta due volte, una colonna che manca), o None."""
    a, o = e.atteso.split(b"\n"), e.uscita.split(b"\n")
    n = min(len(a), len(o))
    k = next((j for j in range(n) if a[j] != o[j]), n)

    def segue(resto_a, resto_o):
        """Quello che viene dopo va d'accordo: uguale, o (testo fermato a meta')
        uno comincia con l'altro."""
        if resto_a == resto_o:
            return True
        if len(resto_a) < 4 or len(resto_o) < 4:
            return False
        return resto_o.startswith(resto_a) or (e.fermato and resto_a.startswith(resto_o))

    if k < len(a) and segue(b"\n".join(a[k + 1:]), b"\n".join(o[k:])):
        if a[k] == b"":
            return "manca un a capo \\n" + (" alla fine" if k + 1 == len(a) else "")
        return f"manca la riga «{t(a[k])}»" + (f", dopo «{t(a[k - 1])}»" if k > 0 and a[k - 1] else "")
    if k < len(o) and segue(b"\n".join(a[k:]), b"\n".join(o[k + 1:])):
        if o[k] == b"":
            return "c'e' un a capo \\n in piu'"
        if k > 0 and o[k] == o[k - 1]:
            if c.file:
                return (f"la riga «{t(o[k])}» e' scritta due volte: un ciclo con while (!feof(...)) fa un "
                        "giro in piu' dopo l'ultimo dato (feof diventa vero solo dopo una lettura fallita). "
                        "Controlla invece quello che rende la lettura: while (fscanf(...) == 1)")
            return f"la riga «{t(o[k])}» e' scritta due volte"
        return f"c'e' una riga in piu': «{t(o[k])}»"
    if k < len(a) and k < len(o):
        ca, co = colonne(a[k]), colonne(o[k])
        if ca and co is not None and len(co) < len(ca):
            return (f"manca una colonna: la riga «{t(o[k])}» ha {len(co)} colonne invece di {len(ca)} "
                    "(il ciclo delle colonne fa un giro in meno?)")
    return None


def memoria_finita():
    return (f"memoria esaurita: tutti i processi del programma insieme hanno chiesto piu' di "
            f"{gabbia.PROGRAMMA.memoria >> 20} MB, il limite della verifica")


def spiega_segnale(e):
    nome = nome_segnale(-e.stato)
    if nome == "SIGKILL" and e.memoria_esaurita:
        return f"il programma si e' interrotto con SIGKILL: {memoria_finita()}"
    if nome == "SIGKILL" and e.cpu >= gabbia.PROGRAMMA.cpu - 1:
        return (f"il programma e' stato fermato dopo {gabbia.PROGRAMMA.cpu} secondi di tempo di CPU, "
                "il limite della verifica: un ciclo che non finisce?")
    spiegazione = {
        "SIGSEGV": "accesso a memoria non valida: un indice fuori da un array, uno scanf senza & davanti "
                   "alla variabile, una ricorsione senza fine?",
        "SIGFPE": "una divisione intera per zero?",
        "SIGXCPU": f"piu' di {gabbia.PROGRAMMA.cpu} secondi di tempo di CPU, il limite della verifica: "
                   "un ciclo che non finisce?",
        "SIGXFSZ": f"ha scritto un file piu' grande di {gabbia.PROGRAMMA.file >> 20} MB, il limite della verifica",
        "SIGABRT": "abort(): un assert non rispettato, o memoria rovinata (free due volte, un array "
                   "scritto oltre la fine?)",
        "SIGKILL": "non l'ha fermato la verifica (l'ha ucciso il programma stesso, o un suo processo?)",
    }.get(nome, "")
    if nome == "SIGABRT" and b"bad_alloc" in e.errore:
        per_processo = gabbia.effettivi(gabbia.PROGRAMMA, gabbia.senza_gabbia() is None).memoria
        spiegazione = (f"memoria esaurita: il programma ha chiesto piu' di {per_processo >> 20} MB, "
                       "il limite della verifica")
    return f"il programma si e' interrotto con {nome}" + (f": {spiegazione}" if spiegazione else "")


def nome_segnale(n):
    try:
        return signal.Signals(n).name
    except ValueError:
        return f"segnale {n}"


def suggerimento(e, c):
    """Un consiglio che dice di che difetto si tratta."""
    attesa = f"{terminale.ATTESA:g}"
    if e.esito == "ciclo":
        return (f"il programma calcola da {attesa} secondi senza scrivere nulla e senza aspettare input: "
                f"un ciclo che non finisce (la condizione non diventa mai falsa?). La verifica l'ha fermato "
                f"dopo {attesa} secondi")
    if e.esito == "pausa":
        return (f"il programma e' fermo da {attesa} secondi: non scrive, non calcola e non aspetta input "
                "dal terminale (una pausa con sleep? aspetta un altro programma?). La verifica l'ha fermato")
    if e.esito == "lento":
        return (f"il caso dura piu' di {terminale.DURATA:g} secondi: il programma scrive, ma troppo "
                "lentamente (una pausa dentro un ciclo?)")
    if e.stato is not None and e.stato < 0 and not e.fermato:
        return spiega_segnale(e)
    if e.esito == "stato":
        return f"il testo e' giusto, ma il programma termina con stato {e.stato}: main deve restituire 0"
    if e.esito == "file":
        return f"un file scritto dal programma non e' quello atteso: {e.dettaglio}"
    domanda = domanda_ripetuta(e, c)
    if domanda is not None:
        risposta = risposta_che_non_si_legge(e, c)
        perche = (" (un numero con la virgola letto con %d o in un int? serve %f e un float)"
                  if re.search(rb"\d[.,]\d", risposta) else "")
        return (f"la domanda «{t(domanda.lstrip(A_CAPO))}» torna ancora e ancora senza aspettare la "
                f"risposta: la lettura non riesce con la risposta «{t(risposta)}» e la lascia da leggere, "
                f"cosi' ogni lettura dopo fallisce subito{perche}")
    if e.esito == "troppo":
        return (f"il programma scrive senza fermarsi (piu' di {terminale.MAX_USCITA >> 20} MB): "
                "un ciclo che non finisce")
    if e.esito == "fermo":
        return aspetta_input(e)
    if e.esito == "presto" and e.stato not in (0, None):
        return f"il programma e' terminato troppo presto, con stato {e.stato}"
    i = prima_differenza(e.uscita, e.atteso)
    na, no = numero_in(e.atteso, i), numero_in(e.uscita, i)
    if na and no and decimali(na) != decimali(no) and (b"." in na or b"." in no):
        return (f"un numero con {quanti_decimali(decimali(no))} invece di {decimali(na)}: atteso "
                f"{na.decode()}, scritto {no.decode()} (con printf %f ne scrive 6, %.2f 2)")
    if e.esito == "presto":
        return finisce_presto(e)
    altro = e.uscita[len(e.atteso):] if e.uscita.startswith(e.atteso) else None
    if altro and altro.strip(b"\n") == b"":
        return f"alla fine ci sono {len(altro)} a capo \\n in piu' (se ne accetta uno solo)"
    righe = per_righe(e, c)
    if righe:
        return righe
    atteso, ottenuto = e.atteso[i:], e.uscita[i:]
    if altro:
        return (f"il programma scrive piu' del previsto: «{t(altro[:60])}» "
                "(un ciclo che fa un giro in piu'?)")
    # un carattere in piu' o in meno, e dopo il resto della riga torna
    if atteso[:1] == b"\n" and atteso[1:] and ottenuto.startswith(riga_di(atteso[1:])):
        return "manca un a capo \\n"
    if ottenuto[:1] == b"\n" and ottenuto[1:] and atteso.startswith(riga_di(ottenuto[1:])):
        return "c'e' un a capo \\n in piu'"
    if atteso[:1] == b" " and ottenuto.startswith(riga_di(atteso[1:])):
        return "manca lo spazio alla fine della domanda" if fine_di_domanda(c, i) else "manca uno spazio"
    if ottenuto[:1] == b" " and atteso.startswith(riga_di(ottenuto[1:])):
        return "c'e' uno spazio in piu'"
    if atteso[:1] == b"\t" and ottenuto[:1] == b" ":
        return "c'e' uno spazio dove ci vuole una tabulazione \\t"
    if atteso[:1] == b" " and ottenuto[:1] == b"\t":
        return "c'e' una tabulazione \\t dove ci vuole uno spazio"
    if na and no and na != no:
        intera = re.fullmatch(rb"-?\d+(\.0*)?", no) and not re.fullmatch(rb"-?\d+(\.0*)?", na)
        return (f"un numero diverso: atteso {na.decode()}, scritto {no.decode()}"
                + (" (una divisione fra interi? Converti in float prima di dividere)" if intera else ""))
    inizio = e.uscita.rfind(b"\n", 0, i) + 1
    riga = e.uscita[inizio:e.uscita.find(b"\n", i) if b"\n" in e.uscita[i:] else len(e.uscita)]
    for testo, risposta in c.passi:
        domanda = testo[testo.rfind(b"\n") + 1:]
        if risposta is not None and domanda.strip() and riga == domanda and riga != e.atteso[inizio:inizio + len(riga)]:
            return (f"il programma chiede di nuovo «{t(domanda)}» dove doveva scrivere «{t(pezzo_in(e.atteso, inizio))}»:"
                    " la condizione del ciclo e' giusta?")
    pa, po = pezzo_in(e.atteso, i), pezzo_in(e.uscita, i)
    if pa and po:
        return f"il testo e' diverso: atteso «{t(pa)}», scritto «{t(po)}»"
    return "il testo e' diverso da quello atteso"


def aspetta_input(e):
    """Il programma aspetta una risposta dal terminale, ma il testo atteso non e'
    tutto li': perche'."""
    if len(e.uscita) >= len(e.atteso):
        altro = e.uscita[len(e.atteso):].lstrip(b"\n")
        if altro.strip():
            return f"dopo l'ultima risposta il programma chiede ancora: «{t(altro)}» (un ciclo che fa un giro in piu'?)"
        return ("il programma aspetta ancora input dopo l'ultima risposta: chiede una volta di troppo "
                "(un ciclo che fa un giro in piu'?) oppure aspetta un tasto alla fine (getchar?)")
    manca = e.atteso[len(e.uscita):]
    if manca.strip(b" ") == b"":
        return ("manca lo spazio alla fine della domanda" if len(manca) == 1 else
                f"mancano {len(manca)} spazi alla fine della domanda")
    if manca == b"\n":
        return "manca un a capo \\n prima della domanda"
    righe = manca.lstrip(b"\n").split(b"\n")
    if len(righe) == 1:
        return (f"manca la domanda «{t(righe[0])}»: il programma aspetta la risposta senza averla scritta"
                + (" tutta" if e.uscita.endswith(righe[0][:1]) and not manca.startswith(b"\n") else ""))
    return (f"il programma aspetta una risposta, ma prima doveva ancora scrivere «{t(manca.lstrip(A_CAPO))}»")


def finisce_presto(e):
    """Il programma e' finito prima di scrivere tutto il testo atteso."""
    manca = e.atteso[len(e.uscita):]
    if manca.strip(b" ") == b"":
        return "manca uno spazio alla fine" if len(manca) == 1 else f"mancano {len(manca)} spazi alla fine"
    if manca == b"\n":
        return "manca un a capo \\n alla fine"
    prima = e.uscita.rstrip(b"\n").rsplit(b"\n", 1)[-1]
    seguito = manca.lstrip(b"\n").split(b"\n")[0]
    if not e.uscita:
        return f"il programma e' terminato senza scrivere nulla: doveva scrivere «{t(seguito)}»"
    return ("il programma e' terminato troppo presto" + (f": dopo «{t(prima)}»" if prima else ":")
            + f" doveva ancora scrivere «{t(seguito)}» (un ciclo che fa un giro in meno?)")


# --- il rapporto di un caso -----------------------------------------------------------

def in_vista(riga):
    """Una riga del dialogo atteso con le tabulazioni e gli spazi in fondo (anche
    prima di una risposta) in vista."""
    riga = riga.replace("\t", "\\t")
    pezzi = riga.split("«")
    pezzi[0] = re.sub(r" +$", lambda m: "·" * len(m.group(0)), pezzi[0])
    riga = "«".join(pezzi)
    return re.sub(r" +$", lambda m: "·" * len(m.group(0)), riga)


def dialogo_fino_a(c, n_risposte, quanti=6):
    """Le ultime righe della sessione attesa, come al terminale, fino alla risposta n."""
    testo, fatte = "", 0
    for t_, r in c.passi:
        testo += t_.decode(CODIFICA)
        if r is None or fatte >= n_risposte:
            break
        testo += "«" + r.decode(CODIFICA).rstrip("\n") + "»\n"
        fatte += 1
    righe = [in_vista(r) for r in testo.split("\n")]
    return ["..."] * (len(righe) > quanti) + righe[-quanti:]


def finestra(b, i, prima=40, dopo=30):
    """Un pezzo del testo attorno alla posizione i; rende (testo visibile, colonna di i)."""
    inizio = max(0, i - prima)
    davanti = ("..." if inizio > 0 else "") + visibile(b[inizio:i])
    resto = visibile(b[i:i + dopo]) + ("..." if len(b) > i + dopo else "")
    return davanti + resto, len(davanti)


def note(e):
    """Cose da dire che non fanno fallire il caso."""
    dette = []
    if e.a_capo_in_fondo:
        dette.append("alla fine il programma scrive un a capo \\n in piu': si accetta, ma la consegna non lo chiede")
    if e.memoria_esaurita and not (e.stato == -signal.SIGKILL and not e.fermato):
        dette.append(f"il kernel ha fermato un processo del programma: {memoria_finita()}")
    if e.pulisce_schermo:
        dette.append("il programma pulisce lo schermo (sequenze di escape): non conta nel confronto")
    if e.errore:
        testo = e.errore.decode("utf-8", "replace")
        # system("cls") o system("pause"): comandi che la shell di Linux non ha
        comandi = re.findall(r"^sh: \d+: (\S+): (?:not found|Permission denied)$", testo, re.M)
        for comando in list(dict.fromkeys(comandi))[:3]:
            dette.append(f'system("{leggibile(comando[:40])}") su Linux non esiste: la shell lo dice su standard error '
                         '(non conta nel confronto)')
        testo = "\n".join(r for r in testo.splitlines()
                          if not re.match(r"sh: \d+: \S+: (?:not found|Permission denied)$", r))
        if testo.strip():
            prima = nome_leggibile(testo.strip().splitlines()[0][:100])
            dette.append(f"il programma scrive su standard error (non conta nel confronto): {prima}")
    return dette


def esito_del_caso(e, c):
    """L'EsitoCaso di un'esecuzione: per un caso non superato, tutto quello che lo spiega."""
    r = EsitoCaso(c.nome, e.esito == "ok", e.esito, note=note(e))
    if r.superato:
        return r
    for nome, contenuto in c.file.items():
        r.file.append(f"File {nome}: " + (visibile(contenuto[:60]) + ("..." if len(contenuto) > 60 else "")
                                           if contenuto else "(vuoto)"))
    if e.uscita != e.atteso or e.esito == "fermo":
        r.dialogo = dialogo_fino_a(c, e.passo)
    if e.uscita != e.atteso:
        i = prima_differenza(e.uscita, e.atteso)
        atteso, colonna = finestra(e.atteso, i)
        ottenuto, _ = finestra(e.uscita, i)
        r.differenza = Differenza(atteso, ottenuto, colonna)
    r.suggerimento = suggerimento(e, c)
    return r


def rapporto(e, c):
    """Le righe che spiegano un caso non superato."""
    return righe_del_caso(esito_del_caso(e, c))


def righe_del_caso(r):
    righe = list(r.file)
    if r.dialogo:
        righe.append("Dialogo atteso (risposte fra « », · spazio in fondo alla riga, \\t tabulazione), "
                     "fino al punto del problema:")
        righe += ["  | " + x for x in r.dialogo]
    if r.differenza:
        d = r.differenza
        righe.append("Differenza (· spazio, \\n a capo, \\t tabulazione):")
        righe.append("  atteso:   " + (d.atteso or "(niente)"))
        righe.append("  ottenuto: " + (d.ottenuto or "(niente)"))
        righe.append("            " + " " * d.colonna + "^")
    if r.suggerimento:
        righe.append("Suggerimento: " + r.suggerimento)
    return righe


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
            return v
        for c in casi:
            v.casi.append(esito_del_caso(prova_caso(eseguibile, c, radice, v.sanitizer), c))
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
        else:
            righe.append(f"Non posso provare {nome}: {v.problema}.")
    return righe


def righe_dei_casi(v):
    """Per ogni caso (EsitoCaso, le righe sotto il verdetto): il rapporto e le
    note, ognuna una volta sola in tutto il file."""
    gia_dette, casi = set(), []
    for r in v.casi:
        righe = righe_del_caso(r)
        for n in r.note:
            if n not in gia_dette:  # ogni nota una volta sola
                gia_dette.add(n)
                righe.append("Nota: " + n)
        casi.append((r, righe))
    return casi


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


def sorgenti_della_cartella(cartella):
    """I .c e .cpp della cartella (anche collegamenti e file speciali: la
    verifica li rifiuta uno per uno), senza le cartelle."""
    trovati = []
    for f in sorted(os.listdir(cartella)):
        if f.endswith(SORGENTI):
            try:
                if stat.S_ISDIR(os.lstat(os.path.join(cartella, f)).st_mode):
                    continue
            except OSError:
                continue
            trovati.append(f)
    return trovati


def riga_della_tabella(v, nome):
    if not v.compilato:
        return (nome, "no", f"0 su {v.totale}", "-")
    return (nome, "si'", f"{v.superati} su {v.totale}", v.primo_non_superato or "-")


def scrivi_tabella(righe, scrivi=print):
    intestazione = ("File", "Compilato", "Casi superati", "Primo caso non superato")
    larghezze = [max(len(r[k]) for r in righe + [intestazione]) for k in range(4)]
    for r in [intestazione] + righe:
        scrivi("  ".join(x.ljust(n) for x, n in zip(r, larghezze)).rstrip())


def a_che_punto(testo=None):
    """Una riga che si riscrive su standard error, solo per chi guarda."""
    if sys.stderr.isatty():
        print(f"\r{testo}\x1b[K" if testo else "\r\x1b[K", end="", file=sys.stderr, flush=True)


def una_classe(nome, cartella, uscita):
    file = sorgenti_della_cartella(cartella)
    if not file:
        print(f"Nella cartella {nome_leggibile(cartella)} non ci sono file .c o .cpp.")
        return 2
    casi = casi_dell_esercizio(nome)
    r = rapporti.Risultati(titolo(cartella), file, [nome], {nome: len(casi)}, {}, righe_di="file")
    righe = []
    for k, f in enumerate(file, 1):
        a_che_punto(f"Verifico {nome_leggibile(f)} ({k} di {len(file)})...")
        v = verifica_file(nome, os.path.join(cartella, f), casi)
        r.celle[f, nome] = cella_dei_rapporti(v, f)
        righe.append(riga_della_tabella(v, nome_leggibile(f)))
    a_che_punto()
    scrivi_tabella(righe)
    scrivi_rapporti(r, uscita)
    return 0 if r.tutto_bene else 1


# --- una classe intera ---------------------------------------------------------

def titolo(cartella):
    return os.path.basename(os.path.abspath(cartella)) or cartella


def cella_dei_rapporti(v, mostrato):
    """Una Verifica come casella dei rapporti, con le righe del terminale."""
    return rapporti.Cella(mostrato, v.compilato, v.totale, righe_prima_dei_casi(v),
                          [rapporti.CasoProvato(r.nome, r.superato, righe) for r, righe in righe_dei_casi(v)])


def file_della_classe(cartella, tutti):
    """Chi ha scritto che cosa: (studenti, {(studente, esercizio): file},
    [(percorso, perche' non si verifica)]). Ogni sottocartella e' uno studente
    e i suoi file hanno il nome dell'esercizio (mean_age.c, times_table.cpp);
    i nomi che cominciano con un punto (.DS_Store) non si guardano."""
    studenti, trovati, ignorati = [], {}, []
    for s in sorted(os.listdir(cartella), key=lambda x: (x.casefold(), x)):
        percorso = os.path.join(cartella, s)
        if s.startswith("."):
            continue
        if os.path.islink(percorso) or not os.path.isdir(percorso):
            ignorati.append((s, "non e' la cartella di uno studente"))
            continue
        studenti.append(s)
        try:
            voci = sorted(os.listdir(percorso))
        except OSError as e:
            ignorati.append((s + "/", f"non si puo' leggere ({e.strerror})"))
            continue
        for f in voci:
            base, estensione = os.path.splitext(f)
            dove = os.path.join(s, f)
            if f.startswith("."):
                continue
            if os.path.isdir(os.path.join(percorso, f)):
                ignorati.append((dove + "/", "e' una cartella: i file vanno direttamente in quella dello studente"))
            elif estensione not in SORGENTI:
                ignorati.append((dove, "non e' un sorgente .c o .cpp"))
            elif base not in tutti:
                simile = difflib.get_close_matches(base.lower().replace("-", "_").replace(" ", "_"), tutti, 1)
                ignorati.append((dove, f"nessun esercizio si chiama {base}" + (f" (forse {simile[0]}?)" if simile else "")))
            elif (s, base) in trovati:
                ignorati.append((dove, f"c'e' gia' {os.path.basename(trovati[s, base])}"))
            else:
                trovati[s, base] = os.path.join(percorso, f)
    return studenti, trovati, ignorati


def classe_intera(cartella, uscita):
    tutti = esercizi()
    studenti, trovati, ignorati = file_della_classe(cartella, tutti)
    if not studenti:
        print(f"Nella cartella {nome_leggibile(cartella)} non ci sono cartelle di studenti (una per studente, "
              "con dentro i file degli esercizi: mean_age.c, times_table.cpp...).\n"
              "Per i file di un esercizio solo, tutti in una cartella: ./verifica NOME CARTELLA")
        return 2
    colonne = [e for e in tutti if any(e == x for _, x in trovati)]
    if not colonne:
        print(f"Nelle cartelle degli studenti di {nome_leggibile(cartella)} non c'e' nessun file con il nome "
              "di un esercizio (mean_age.c, times_table.cpp...):")
        for p, m in ignorati:
            print(f"  {nome_leggibile(p)}: {leggibile(m)}")
        return 2
    casi = {e: casi_dell_esercizio(e) for e in colonne}
    messaggi = [manca_faketime(c) for c in casi.values()] + [manca_qualcosa(f) for f in trovati.values()]
    messaggio = next((m for m in messaggi if m), None)
    if messaggio:
        print(messaggio)
        return 2
    avvisa_se_senza_gabbia()
    r = rapporti.Risultati(titolo(cartella), studenti, colonne, {e: len(casi[e]) for e in colonne}, {}, ignorati)
    da_fare = [(s, e) for s in studenti for e in colonne if (s, e) in trovati]
    for k, (s, e) in enumerate(da_fare, 1):
        mostrato = os.path.join(s, os.path.basename(trovati[s, e]))
        a_che_punto(f"Verifico {nome_leggibile(mostrato)} ({k} di {len(da_fare)})...")
        r.celle[s, e] = cella_dei_rapporti(verifica_file(e, trovati[s, e], casi[e]), mostrato)
    a_che_punto()
    larghezza = shutil.get_terminal_size().columns if sys.stdout.isatty() else None
    for x in rapporti.griglia(r, larghezza):
        print(x)
    scrivi_rapporti(r, uscita)
    return 0 if r.tutto_bene else 1


def rapporti_fuori(uscita, cartella):
    """Il messaggio se i rapporti finirebbero dentro la cartella verificata, se no None."""
    if rapporti.dentro(uscita or ".", cartella):
        return (f"I rapporti (risultati.csv, risultati.html) non si scrivono dentro la cartella verificata, "
                f"{nome_leggibile(cartella)}" + ("" if uscita else ", e la cartella corrente e' li' dentro")
                + ": scegli dove con --rapporti CARTELLA.")
    os.makedirs(uscita or ".", exist_ok=True)  # se non si puo', meglio saperlo prima di verificare
    return None


def scrivi_rapporti(r, uscita):
    print("I rapporti: " + ", ".join(nome_leggibile(p) for p in rapporti.scrivi_rapporti(r, uscita)))


def uso():
    print("Uso:\n"
          "  ./verifica NOME FILE       verifica una soluzione (sorgente .c o .cpp, o eseguibile)\n"
          "  ./verifica NOME CARTELLA   verifica ogni .c e .cpp della cartella su un esercizio\n"
          "  ./verifica CARTELLA        verifica una classe: una cartella per studente, con dentro\n"
          "                             i file degli esercizi (mean_age.c, times_table.cpp...)\n"
          "  ./verifica NOME            mostra la consegna dell'esercizio\n"
          "  ./verifica --vpl DESTINAZIONE [NOME...]   gli esercizi come attivita' VPL di Moodle\n"
          "Con una cartella compare una griglia e si scrivono risultati.csv e risultati.html\n"
          "nella cartella corrente, o in quella di --rapporti CARTELLA (mai in quella verificata).\n"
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


def togli_rapporti(argomenti):
    """(la cartella di --rapporti DOVE o --rapporti=DOVE, o None; gli altri
    argomenti, senza --sanitizer)."""
    uscita, altri, resto = None, [], [a for a in argomenti if a != "--sanitizer"]
    while resto:
        a = resto.pop(0)
        if a == "--rapporti" and resto:
            uscita = resto.pop(0)
        elif a.startswith("--rapporti="):
            uscita = a.split("=", 1)[1]
        else:
            altri.append(a)
    return uscita, altri


def da_verificare(argomenti):
    """Che cosa fanno verificare questi argomenti, letti come li legge main:
    (i file, gli esercizi). Tutti e due vuoti se non si verifica nulla."""
    if argomenti[:1] == ["--vpl"]:
        return [], []
    _, argomenti = togli_rapporti(argomenti)
    tutti = esercizi()
    nome = argomenti[0] if argomenti else ""
    if len(argomenti) == 1 and nome not in tutti and os.path.isdir(nome):
        _, trovati, _ = file_della_classe(nome, tutti)
        return list(trovati.values()), sorted({e for _, e in trovati})
    if len(argomenti) == 2 and nome in tutti:
        file = argomenti[1]
        if os.path.isdir(file):
            return [os.path.join(file, f) for f in sorgenti_della_cartella(file)], [nome]
        return [file], [nome]
    return [], []


def che_cosa_serve(argomenti):
    """Quello che serve sulla macchina per la verifica chiesta, una parola per
    cosa: gabbia (bwrap), cc e c++ (i compilatori), orologio (libfaketime).
    Lo chiede lo script ./verifica, che installa quello che manca."""
    file, nomi = da_verificare(argomenti)
    serve = ["gabbia"] if file else []
    serve += sorted({compilatore(f) for f in file if f.endswith(SORGENTI)})
    if any(ferma_l_orologio(casi_dell_esercizio(n)) for n in nomi):
        serve.append("orologio")
    return serve


def main(argomenti):
    if argomenti[:1] == ["--serve"]:
        print("\n".join(che_cosa_serve(argomenti[1:])))
        return 0
    if argomenti[:1] == ["--vpl"]:
        import vpl
        return vpl.main(argomenti[1:])
    sanitizer = "--sanitizer" in argomenti
    uscita, argomenti = togli_rapporti(argomenti)
    if uscita is None and (not argomenti or argomenti[0] in ("-h", "--help", "--aiuto")):
        uso()
        return 0
    nome = argomenti[0] if argomenti else ""
    tutti = esercizi()
    cartella = {1: None if nome in tutti else nome, 2: argomenti[-1]}.get(len(argomenti))
    if cartella is not None and os.path.isdir(cartella):
        messaggio = rapporti_fuori(uscita, cartella)
        if messaggio:
            print(messaggio)
            return 2
    elif uscita is not None:
        print("--rapporti vale solo con una cartella da verificare.\n")
        uso()
        return 2
    if len(argomenti) == 1 and nome not in tutti and os.path.isdir(nome):
        return classe_intera(nome, uscita)
    if nome not in tutti or len(argomenti) > 2:
        if nome not in tutti:
            print(f"Esercizio sconosciuto: {nome_leggibile(nome)}\n")
        uso()
        return 2
    if len(argomenti) == 1:
        consegna = os.path.join(tutti[nome], "consegna.md")
        if not os.path.exists(consegna):
            print(f"La consegna di {nome} non c'e' ancora ({os.path.relpath(consegna, RADICE)}).")
            return 2
        with open(consegna, encoding="utf-8") as f:
            sys.stdout.write(f.read())
        return 0
    file = argomenti[1]
    messaggio = manca_faketime(casi_dell_esercizio(nome))
    if messaggio:
        print(messaggio)
        return 2
    if os.path.isdir(file):
        for f in sorgenti_della_cartella(file):
            messaggio = manca_qualcosa(f)
            if messaggio:
                print(messaggio)
                return 2
        avvisa_se_senza_gabbia()
        return una_classe(nome, file, uscita)
    if not os.path.lexists(file):
        print(f"Il file {nome_leggibile(file)} non c'e'.")
        return 2
    messaggio = manca_qualcosa(file)
    if messaggio:
        print(messaggio)
        return 2
    if not file.endswith(SORGENTI) and not os.access(file, os.X_OK):
        print(f"{nome_leggibile(file)} non e' un sorgente .c o .cpp e non e' un eseguibile.")
        return 2
    avvisa_se_senza_gabbia()
    return uno_studente(nome, file, sanitizer)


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
    except (gabbia.GabbiaGuasta, OSError) as e:
        print(f"La verifica non si puo' fare: {leggibile(str(e))}", file=sys.stderr)
    finally:
        for s in segnali:
            signal.signal(s, signal.SIG_IGN)
        gabbia.chiudi_tutto()
    return stato


if __name__ == "__main__":
    sys.exit(avvia(sys.argv[1:]))
