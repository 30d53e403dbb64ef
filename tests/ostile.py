#!/usr/bin/env python3
"""Input ostile: un programma contro centinaia di input generati a caso.

Uso: ostile.py ESEGUIBILE [--seme N] [--caso K] [--elenco] [--deve-fallire]

Per ogni input generato il programma deve finire entro LIMITE secondi, con
stato 0, senza scrivere nulla sullo standard error (e quindi senza rapporti
dei sanitizer) e senza "nan" o "inf" nell'uscita. Nella compilazione con i
sanitizer le variabili dei programmi nascono con uno schema di byte
riconoscibile (-ftrivial-auto-var-init=pattern): se l'uscita mostra quel
valore, il programma ha stampato una variabile mai assegnata.

Gli input vengono da un generatore con seme: lo stesso seme da' gli stessi
input. Se un caso fallisce si stampano il seme, il numero del caso e il comando
per rifarlo da solo. Il seme di partenza si puo' cambiare con --seme o con la
variabile OSTILE_SEME; OSTILE_LIMITE cambia i secondi concessi a ogni caso.

Quello che serve sapere di ogni programma viene dai casi del suo esercizio
(il suo casi.txt): la sessione con piu' risposte, i file di dati che legge (e il loro
contenuto, da cui nascono le varianti ostili) e quelli che scrive. SCELTE
aggiunge a mano input particolari e i programmi la cui uscita cresce con quanto
si chiede. Un programma senza casi viene trattato come un programma da tastiera
qualsiasi.

Con --deve-fallire il controllo e' rovesciato: riesce solo se almeno un caso
fallisce con un rapporto di AddressSanitizer o UndefinedBehaviorSanitizer,
almeno uno con una perdita di memoria e almeno uno per una variabile mai
assegnata (serve a provare che questi difetti fanno davvero fallire le prove).
"""

import argparse
import os
import random
import re
import shutil
import stat
import sys
import tempfile
import time
import zlib
from dataclasses import dataclass, field

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "verificatore"))
import modello  # noqa: E402
from processo import Processo, Scaduto  # noqa: E402

SEME = int(os.environ.get("OSTILE_SEME", "20261215"))
LIMITE = float(os.environ.get("OSTILE_LIMITE", "30"))  # secondi: solo contro i programmi appesi

INT_MAX, INT_MIN = 2147483647, -2147483648

# Ambienti ostili: lo standard input chiuso (il descrittore 0 non c'e'),
# l'uscita su un dispositivo pieno (ogni scrittura fallisce).
INGRESSO_CHIUSO = "standard input chiuso"
USCITA_PIENA = "uscita su /dev/full"

# Segnaposto per i file di lavoro che non sono file normali.
MANCANTE = "mancante"
CARTELLA = "cartella"
ILLEGGIBILE = "illeggibile"  # file con permessi 000 (root lo legge lo stesso)
COLLEGAMENTO_ROTTO = "collegamento rotto"


@dataclass
class Programma:
    risposte: list = field(default_factory=list)  # una sessione tipica, risposta per risposta
    tastiera: bool = True  # legge dallo standard input
    file_letti: dict = field(default_factory=dict)  # nome -> un contenuto giusto d'esempio
    file_scritti: tuple = ()
    # Quanta uscita e' ammessa: i programmi che disegnano o elencano quanto
    # chiesto possono scrivere gigabyte senza sbagliare; arrivati al limite si
    # fermano e il caso conta come riuscito se fin li' non c'e' nulla di storto.
    uscita_proporzionale: bool = False
    extra: tuple = ()  # input scelti a mano, oltre a quelli generati


def voti(*v):
    return [str(x) for x in v]


# Quello che i casi non dicono: input scelti a mano (estremi dei 32 bit, conti
# che traboccano) e i programmi la cui uscita cresce con quanto si chiede.
SCELTE = {
    "parity_sign_shares": dict(extra=("0\n", "-1\n", "-2147483648\n", "1\n0\n")),
    "best_pair_mean": dict(extra=("1\n2147483647\n2147483647\n", "1\n-2147483648\n-2147483648\n",
                                  "0\n2147483647\n1\n")),
    "even_in_range": dict(uscita_proporzionale=True,
                          extra=("2147483647\n2147483647\n", "2147483646\n2147483647\n",
                                 "2147483647\n2147483640\n", "2147483640\n2147483647\n", "0\n0\n")),
    "star_grid": dict(uscita_proporzionale=True,
                      extra=("0\n2147483647\n", "-2147483648\n2147483647\n", "3\n-2147483648\n")),
    "additive_series": dict(extra=("46\n", "47\n", "2147483647\n")),
    "population_totals": dict(extra=("1\nX\n2\n2147483647\n1\n", "2\nA\n1\n2147483647\nB\n1\n1\n",
                                     "1\nX\n2\n-2147483648\n-1\n")),
    "square_sums": dict(extra=("2147483647\n0\n", "2147483647\n2147483647\n", "3\n2147483646\n",
                               "2147483647\n-2147483648\n", "100000\n-46341\n", "5\n46340\n")),
    "mean_age": dict(extra=("119\n" * 20000 + "0\n",)),
    "capped_sum": dict(extra=("100\n" * 30000 + "0\n",)),
    "mark_average": dict(extra=("3.4e38\n3.4e38\n0\n", "-3.4e38\n-3.4e38\n0\n", "1e-45\n0\n",
                                "3.4e38\n-3.4e38\n0\n", "1\n" * 20000 + "0\n")),
    "five_tries": dict(extra=("2147483647\n", "99\n2147483647\n", "-2147483648\n-1\n")),
}

GENERICO = Programma(voti(3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10))


def programma(nome):
    """Che cosa si sa del programma: dai casi del suo esercizio, piu' le SCELTE."""
    if nome not in modello.esercizi():
        return GENERICO
    casi = modello.casi(nome)
    casi = [c for c in casi if c.esercizio] or casi
    if not casi:
        return GENERICO
    risposte = lambda c: [r.decode("latin-1").rstrip("\n") for _, r in c.passi if r is not None]
    sessione = max(casi, key=lambda c: len(risposte(c)))
    scritti = tuple(dict.fromkeys(n for c in casi for n in c.scritti))
    letti = {}
    for c in casi:
        for n, contenuto in c.file.items():
            if n not in scritti and contenuto.strip():
                letti.setdefault(n, contenuto)
    return Programma(risposte(sessione), tastiera=bool(risposte(sessione)), file_letti=letti,
                     file_scritti=scritti, **SCELTE.get(nome, {}))


# Uscita oltre la quale un programma e' considerato fuori controllo; per quelli
# a uscita proporzionale e' il punto in cui si smette di leggere.
USCITA_MASSIMA = 64 << 20
USCITA_PROPORZIONALE = 2 << 20

# LeakSanitizer guarda un caso ogni tanti (vedi avvia).
CONTROLLO_PERDITE = 10

# Risposte sbagliate o estreme, da mettere al posto di ciascuna risposta.
CATTIVE = ["2147483647", "-2147483648", "2147483648", "-2147483649", "99999999999999999999",
           "0x7fffffff", "-0x80000000", "017777777777", "0", "-0", "-1", "", "abc", "6,5", "1e39",
           "3.4e38", "-3.4e38", "1e-45", ".", "+", "-", "x" * 25, "\xe8", "\t \t", "12abc", "0x"]

PER_DOMANDA = 6

GETTONI = CATTIVE + ["1", "2", "3", "7", "10", "50", "100", "101", "119", "120", "-5", "08", "010",
                     "0x1F", "6.5", "0.0", "5.95", "1e3", "1e", "2.5e-1", "Anna", "Emilia Romagna",
                     "uno", "\x00", "\x7f", "\xff\xfe", "\x1b[2J", "%s%n%i", "-.", ",", ";", "0x1p3"]

SPAZI = [" ", "\n", "\r\n", "\t", "  \n\n", "\n"]


def senza_nan_inf(b):
    """Toglie dall'input le parole nan e inf, che un programma puo' ripetere
    tali e quali (un nome): cosi' un "nan" nell'uscita e' sempre un numero."""
    return re.sub(rb"(?i)(nan|inf)", b"n_n", b)


def latin(s):
    return s.encode("latin-1")


def righe(risposte, finale="\n"):
    return latin("\n".join(risposte) + (finale if risposte else ""))


def byte_a_caso(g, n):
    return bytes(g.getrandbits(8) for _ in range(n))


def gettoni_a_caso(g, n):
    out = []
    for _ in range(n):
        out.append(g.choice(GETTONI))
        out.append(g.choice(SPAZI))
    if g.random() < 0.3:
        out.pop()  # senza l'ultimo a capo
    return latin("".join(out))


def numeri_a_caso(g, n, decimali=False):
    out = []
    for _ in range(n):
        k = g.random()
        if decimali:
            v = (f"{g.uniform(-20, 20):.{g.randint(0, 8)}f}" if k < 0.7 else
                 g.choice(["3.4e38", "1e39", "-1e39", "1e-50", "0", "-0", ".5", "5.", "6", "1e", "7e+"]))
        else:
            v = (str(g.randint(-1000, 1000)) if k < 0.6 else
                 str(g.randint(INT_MIN, INT_MAX)) if k < 0.8 else
                 g.choice(["2147483647", "-2147483648", "2147483648", "0x7fffffff", "017", "08", "0x"]))
        out.append(v)
        out.append(g.choice(SPAZI))
    return latin("".join(out))


@dataclass
class Ostile:
    descrizione: str
    ingresso: bytes = b""
    file: dict = field(default_factory=dict)  # nome -> bytes o segnaposto
    ambiente: str = ""  # INGRESSO_CHIUSO, USCITA_PIENA
    a_pezzi: bool = False  # l'ingresso arriva un byte alla volta, come battuto piano


def casi_tastiera(g, p):
    casi = [Ostile("input vuoto", b"")]
    r = p.risposte
    # Input tagliato a ogni domanda, anche a meta' di una risposta.
    for k in range(len(r) + 1):
        casi.append(Ostile(f"input tagliato dopo {k} risposte", righe(r[:k])))
        if k < len(r):
            casi.append(Ostile(f"input tagliato a meta' della risposta {k + 1}",
                             righe(r[:k]) + latin(r[k][:max(1, len(r[k]) // 2)])))
    # Ogni risposta, a turno, sostituita da una cattiva: ogni domanda ne riceve
    # PER_DOMANDA, a rotazione, cosi' che tutte passino da tutte le domande
    # quando le domande sono abbastanza.
    per_domanda = max(PER_DOMANDA, -(-len(CATTIVE) // max(1, len(r))))
    for k in range(len(r)):
        for j in range(per_domanda):
            cattiva = CATTIVE[(k * per_domanda + j) % len(CATTIVE)]
            casi.append(Ostile(f"risposta {k + 1} = {cattiva!r}", righe(r[:k] + [cattiva] + r[k + 1:])))
    # Tutte le risposte estreme insieme.
    for estrema in ["2147483647", "-2147483648", "1e39", "3.4e38", "-3.4e38", "0", "-1", "x" * 1000]:
        casi.append(Ostile(f"ogni risposta = {estrema[:20]!r}", righe([estrema] * (len(r) + 30))))
    # Righe e parole lunghissime.
    lungo = 1 << 20
    casi += [
        Ostile("una riga di un milione di cifre", b"1" * lungo + b"\n" + righe(r)),
        Ostile("un milione di spazi, poi le risposte", b" " * lungo + righe(r)),
        Ostile("un milione di a capo, poi le risposte", b"\n" * lungo + righe(r)),
        Ostile("una parola di un milione di lettere", b"a" * lungo + b"\n" + righe(r)),
        Ostile("a ogni risposta una parola lunga", righe(["W" * 5000] * len(r) + r)),
        Ostile("le risposte tutte su una riga", latin(" ".join(r))),
        Ostile("zero lungo e poi cifre", b"0" * 5000 + b"7\n" + righe(r)),
        Ostile("un decimale di mille cifre", b"0." + b"3" * 1000 + b"\n" + righe(r)),
        Ostile("diecimila righe sbagliate", b"zz\n" * 10000),
        Ostile("una sessione battuta un byte alla volta", righe(r), a_pezzi=True),
        Ostile("risposte sbagliate battute un byte alla volta",
             righe([x for a in r for x in ("6,5 x", a)]), a_pezzi=True),
    ]
    for n in range(20):
        casi.append(Ostile(f"byte a caso ({n})", byte_a_caso(g, g.choice([1, 10, 100, 2000]))))
    for n in range(40):
        casi.append(Ostile(f"gettoni a caso ({n})", gettoni_a_caso(g, g.randint(1, 80))))
    for n in range(10):
        casi.append(Ostile(f"risposte valide mescolate ({n})",
                         righe(g.sample(r, len(r)) + [g.choice(GETTONI) for _ in range(5)]) if r else b""))
    for n, testo in enumerate(p.extra):
        casi.append(Ostile(f"scelto a mano ({n}): {testo[:40]!r}", latin(testo)))
    return casi


# Al posto di un dato di un file giusto, uno alla volta.
DATI_CATTIVI = [b"abc", b"-3", b"0", b"1e39", b"99999999999", b"2147483647", b"-2147483648", b"5.5", b"-", b""]


def varianti(campione):
    """Il file giusto tagliato dopo ogni dato (e a meta' di ognuno), e con ogni
    dato sostituito a turno da uno cattivo."""
    dati = list(re.finditer(rb"\S+", campione))
    cont = []
    for k, m in enumerate(dati):
        cont.append((f"tagliato prima del dato {k + 1}", campione[:m.start()]))
        cont.append((f"tagliato a meta' del dato {k + 1}", campione[:m.start() + max(1, len(m.group()) // 2)]))
        for cattivo in DATI_CATTIVI:
            cont.append((f"dato {k + 1} = {cattivo.decode()!r}", campione[:m.start()] + cattivo + campione[m.end():]))
    cont.append(("senza a capo finale", campione.rstrip(b"\n")))
    cont.append(("a capo CRLF", campione.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")))
    return cont


def contenuti_file(g, campione):
    """Contenuti ostili per un file di dati, a partire da uno giusto."""
    dec = b"." in campione
    numeri = (lambda n: numeri_a_caso(g, n, dec))
    cont = [
        ("file vuoto", b""),
        ("solo spazi", b" \n\t\r\n"),
        ("un numero senza a capo finale", b"7"),
        ("numeri senza a capo finale", b"1 2 3"),
        ("a capo CRLF", b"4\r\n8\r\n15\r\n"),
        ("a capo CRLF senza l'ultimo", b"4\r\n8\r\n15"),
        ("solo CR", b"4\r8\r15\r"),
        ("numeri enormi", b"99999999999999999999 2147483648 -2147483649 1e39\n"),
        ("limiti dei 32 bit", b"2147483647 2147483647 2147483647 -2147483648 -2147483648\n"),
        ("somme che escono dai 32 bit", b"2147483647\n1\n"),
        ("somme negative che escono dai 32 bit", b"-2147483648\n-1\n"),
        ("decimali estremi", b"3.4e38 3.4e38 -3.4e38 1e-45 1e39\n"),
        ("una parola", b"uno\n"),
        ("numero e parola", b"4 x 8\n"),
        ("parola in fondo", b"4 8 x"),
        ("segno da solo", b"5 -\n"),
        ("punto da solo", b"5 . 6\n"),
        ("esadecimali e ottali", b"010 0x10 0x 08 0789\n"),
        ("byte zero", b"1\x002\n"),
        ("binario", byte_a_caso(g, 4096)),
        ("binario con numeri", numeri(50) + byte_a_caso(g, 64)),
        ("un numero di un milione di cifre", b"7" * (1 << 20)),
        ("una riga lunghissima di numeri", b" ".join(b"1" for _ in range(200000)) + b"\n"),
        ("centomila righe", b"3\n" * 100000),
        ("UTF-8 con BOM", b"\xef\xbb\xbf1 2 3\n"),
        ("virgole decimali", b"5,5 6,5\n"),
    ]
    cont += varianti(campione)
    for n in range(10):
        # il campione con in coda numeri a caso: i record di un file a campi
        cont.append((f"giusto e poi numeri a caso ({n})", campione + numeri(g.randint(0, 30))))
    for n in range(40):
        cont.append((f"numeri a caso ({n})", numeri(g.randint(0, 60))))
    for n in range(30):
        cont.append((f"gettoni a caso ({n})", gettoni_a_caso(g, g.randint(1, 40))))
    for n in range(10):
        cont.append((f"byte a caso ({n})", byte_a_caso(g, g.choice([1, 3, 10, 300]))))
    return cont


def casi_file(g, p):
    casi = []
    for nome, campione in p.file_letti.items():
        for descr, contenuto in contenuti_file(g, campione):
            casi.append(Ostile(f"{nome}: {descr}", file={nome: contenuto}))
        for segnaposto in (MANCANTE, CARTELLA, ILLEGGIBILE, COLLEGAMENTO_ROTTO):
            casi.append(Ostile(f"{nome}: {segnaposto}", file={nome: segnaposto}))
        casi.append(Ostile(f"{nome} con un altro nome (maiuscole)", file={nome.upper(): b"1 2 3\n"}))
    for nome in p.file_scritti:
        casi += [
            Ostile(f"{nome}: non c'e'", file={}),
            Ostile(f"{nome}: c'e' gia', lungo", file={nome: b"vecchio\n" * 10000}),
            Ostile(f"{nome}: una cartella con quel nome", file={nome: CARTELLA}),
            Ostile(f"{nome}: collegamento a una cartella che non c'e'", file={nome: COLLEGAMENTO_ROTTO}),
            Ostile(f"{nome}: senza permessi", file={nome: ILLEGGIBILE}),
        ]
    return casi


def genera(nome, seme):
    """Tutti i casi di un programma, sempre gli stessi per lo stesso seme."""
    p = programma(nome)
    g = random.Random(zlib.crc32(nome.encode()) ^ seme)
    casi = []
    if p.tastiera:
        casi += casi_tastiera(g, p)
    else:
        # Chi non legge la tastiera la ignora, qualunque cosa ci sia.
        casi += [Ostile("nessun input"), Ostile("risposte sulla tastiera", b"1\n2\n3\n")]
        casi += [Ostile(f"byte a caso sulla tastiera ({n})", byte_a_caso(g, g.choice([10, 3000, 100000])))
                 for n in range(5)]
    casi += casi_file(g, p)
    if p.file_letti:
        # Gli stessi file con qualcosa anche sulla tastiera.
        nome_file = next(iter(p.file_letti))
        casi.append(Ostile("file giusto e tastiera piena", gettoni_a_caso(g, 50), {nome_file: b"1 2 3 4\n"}))
    # Ambienti ostili, con una sessione tipica e i file di dati giusti.
    file_giusti = dict(p.file_letti)
    for ambiente in (INGRESSO_CHIUSO, USCITA_PIENA):
        casi.append(Ostile(ambiente, righe(p.risposte) if p.tastiera else b"", dict(file_giusti), ambiente=ambiente))
    for c in casi:
        c.ingresso = senza_nan_inf(c.ingresso)
        c.file = {k: senza_nan_inf(v) if isinstance(v, bytes) else v for k, v in c.file.items()}
    return p, casi


def prepara(cartella, file):
    for nome, contenuto in file.items():
        percorso = os.path.join(cartella, nome)
        if contenuto == MANCANTE:
            continue
        if contenuto == CARTELLA:
            os.mkdir(percorso)
        elif contenuto == COLLEGAMENTO_ROTTO:
            os.symlink(os.path.join(cartella, "non_esiste", nome), percorso)
        elif contenuto == ILLEGGIBILE:
            with open(percorso, "wb") as f:
                f.write(b"1 2 3\n")
            os.chmod(percorso, 0)
        else:
            with open(percorso, "wb") as f:
                f.write(contenuto)


def pulisci(cartella):
    for radice, cartelle, file in os.walk(cartella):
        for n in cartelle + file:
            try:
                os.chmod(os.path.join(radice, n), stat.S_IRWXU, follow_symlinks=False)
            except (OSError, NotImplementedError):
                pass
    shutil.rmtree(cartella, ignore_errors=True)


@dataclass
class Esito:
    uscita: bytes
    errore: bytes
    stato: object  # int, o None se e' stato fermato
    fermato: str = ""  # perche' e' stato fermato


def avvia(eseguibile, caso, uscita_massima, perdite=True):
    """Un'esecuzione in una cartella nuova; l'ingresso arriva da una pipe.

    Con perdite=False LeakSanitizer non guarda la memoria alla fine: e' un quarto
    del tempo di un'esecuzione con i sanitizer, e le perdite si cercano gia' in
    un caso ogni CONTROLLO_PERDITE."""
    cartella = tempfile.mkdtemp(prefix="ostile_")
    env = None
    if not perdite:
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = ":".join(x for x in [env.get("ASAN_OPTIONS", ""), "detect_leaks=0"] if x)
    try:
        prepara(cartella, caso.file)
        avvio = {}
        if caso.ambiente == INGRESSO_CHIUSO:
            avvio["ingresso"] = None
        pieno = open("/dev/full", "wb") if caso.ambiente == USCITA_PIENA else None
        if pieno:
            avvio["uscita"] = pieno
        try:
            pr = Processo([eseguibile], cartella, env, **avvio)
        finally:
            if pieno:
                pieno.close()
        fermato = ""
        try:
            if caso.ambiente != INGRESSO_CHIUSO:
                pr.manda_in_sottofondo(caso.ingresso, a_pezzi=caso.a_pezzi)
            stato = pr.fino_alla_fine(time.monotonic() + LIMITE,
                                      oltre=lambda: len(pr.uscita) > uscita_massima
                                      and f"uscita oltre {uscita_massima >> 20} MB")
        except Scaduto as e:
            fermato = str(e) if str(e).startswith("uscita") else f"non e' finito entro {LIMITE:.0f} s"
            stato = None
        finally:
            pr.uccidi()
        dopo = {}
        for nome in caso.file:
            percorso = os.path.join(cartella, nome)
            if os.path.isfile(percorso) and not os.path.islink(percorso):
                try:
                    with open(percorso, "rb") as f:
                        dopo[nome] = f.read()
                except OSError:
                    pass
        prova = os.path.join(cartella, "prova.txt")
        if os.path.isfile(prova):
            with open(prova, "rb") as f:
                dopo["prova.txt"] = f.read()
        return Esito(bytes(pr.uscita), bytes(pr.errore), stato, fermato), dopo
    finally:
        pulisci(cartella)


NAN_INF = re.compile(rb"(?i)(?<![a-z_])-?(nan|inf)(?![a-z_])")
# I valori delle variabili mai assegnate con -ftrivial-auto-var-init=pattern:
# byte 0xFE con GCC (int, long long, float stampato), 0xAA per gli interi con clang.
VALORI_MAI_ASSEGNATI = (b"-16843010", b"-72340172838076674", b"-1431655766", b"-6148914691236517206",
                        b"-169473953031737902729750710990328037376")
MAI_ASSEGNATO = re.compile(rb"(?<![0-9])(" + b"|".join(VALORI_MAI_ASSEGNATI) + rb")(?![0-9])")
SANITIZER = re.compile(rb"Sanitizer|runtime error:")


def difetti(nome, p, caso, e, dopo):
    """Cosa c'e' di sbagliato in un'esecuzione (lista vuota: niente)."""
    d = []
    proporzionale = p.uscita_proporzionale and e.fermato.startswith("uscita oltre")
    if e.fermato and not proporzionale:
        d.append(e.fermato)
    if e.stato is not None and e.stato != 0:
        d.append(f"stato di uscita {e.stato}" + (" (segnale)" if e.stato < 0 else ""))
    if e.errore:
        tipo = "rapporto di un sanitizer" if SANITIZER.search(e.errore) else "standard error non vuoto"
        d.append(f"{tipo}: {e.errore[:1500].decode('latin-1')}")
    # L'uscita puo' essere di megabyte: le espressioni regolari solo dove le
    # parole fisse, che si cercano in un decimo del tempo, dicono che serve.
    minuscole = e.uscita.lower()
    m = NAN_INF.search(e.uscita) if b"nan" in minuscole or b"inf" in minuscole else None
    if m:
        d.append(f"'{m.group().decode()}' nell'uscita: ...{e.uscita[max(0, m.start() - 80):m.end() + 20]!r}")
    m = MAI_ASSEGNATO.search(e.uscita) if any(v in e.uscita for v in VALORI_MAI_ASSEGNATI) else None
    if m:
        d.append(f"una variabile mai assegnata nell'uscita ({m.group().decode()}): "
                 f"...{e.uscita[max(0, m.start() - 80):m.end() + 20]!r}")
    if nome == "greeting_writer" and b"Scrittura avvenuta correttamente" in e.uscita:
        if dopo.get("prova.txt") != b"Ciao Vorkelo\nCome stai\n":
            d.append(f"dice di aver scritto, ma prova.txt contiene {dopo.get('prova.txt', b'(nulla)')[:80]!r}")
    return d


def main():
    a = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    a.add_argument("eseguibile")
    a.add_argument("--seme", type=int, default=SEME)
    a.add_argument("--caso", type=int, action="append", help="solo questo caso (si puo' ripetere)")
    a.add_argument("--elenco", action="store_true", help="elenca i casi senza eseguirli")
    a.add_argument("--deve-fallire", action="store_true")
    arg = a.parse_args()

    eseguibile = os.path.abspath(arg.eseguibile)
    nome = os.path.basename(eseguibile)
    p, casi = genera(nome, arg.seme)
    scelti = arg.caso if arg.caso else range(len(casi))
    if arg.elenco:
        for k in scelti:
            print(f"{k:4} {casi[k].descrizione}")
        return 0

    uscita_massima = USCITA_PROPORZIONALE if p.uscita_proporzionale else USCITA_MASSIMA
    passati = falliti = sanitizer = perdite = mai_assegnati = appesi = 0
    inizio = time.monotonic()
    for k in scelti:
        caso = casi[k]
        e, dopo = avvia(eseguibile, caso, uscita_massima, perdite=k % CONTROLLO_PERDITE == 0)
        d = difetti(nome, p, caso, e, dopo)
        if d:
            falliti += 1
            rapporti = [x for x in d if x.startswith("rapporto di un sanitizer")]
            perdite += any("LeakSanitizer" in x for x in rapporti)
            sanitizer += any("LeakSanitizer" not in x for x in rapporti)
            mai_assegnati += any(x.startswith("una variabile mai assegnata") for x in d)
            appesi += any(x.startswith("non e' finito") for x in d)
            if not arg.deve_fallire or falliti <= 3:
                print(f"FALLITO {nome} caso {k}: {caso.descrizione} (seme {arg.seme})")
                for x in d:
                    print("  " + x.replace("\n", "\n  "))
                print(f"  ingresso: {caso.ingresso[:300]!r}{' ...' if len(caso.ingresso) > 300 else ''}")
                for f, c in caso.file.items():
                    print(f"  file {f}: {c[:300] if isinstance(c, bytes) else c!r}")
                print(f"  per rifarlo: {sys.executable} {os.path.abspath(__file__)} {eseguibile} "
                      f"--seme {arg.seme} --caso {k}")
        else:
            passati += 1
        if arg.deve_fallire and sanitizer and perdite and mai_assegnati:
            break
        if appesi >= 3:
            print(f"{nome}: {appesi} casi non finiti, lascio stare gli altri")
            break
    durata = time.monotonic() - inizio
    print(f"{nome}: {passati + falliti} input provati in {durata:.1f} s (seme {arg.seme})")
    if arg.deve_fallire:
        print(f"{nome}: {sanitizer} casi fermati da un sanitizer, {perdite} con una perdita di memoria, "
              f"{mai_assegnati} con una variabile mai assegnata nell'uscita; ne serve almeno uno per tipo")
        return 0 if sanitizer > 0 and perdite > 0 and mai_assegnati > 0 else 1
    print(f"{passati} passed, {falliti} failed")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
