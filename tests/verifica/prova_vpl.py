#!/usr/bin/env python3
"""Prove di ./verifica --vpl, gli esercizi come attivita' VPL, giudicate dal
valutatore di VPL stesso: GIOTES, compilato dai suoi sorgenti, che stanno fuori
dal progetto in ../shared/peers/giotes (accanto alla cartella del progetto);
dove non ci sono, le prove che lo usano si saltano e lo dicono.

Ogni attivita' si valuta come fa VPL, seguendo il suo LEGGIMI.txt: in una
cartella nuova i file da caricare del passo 4, il programma compilato come
vpl_test, il file dei casi con il nome evaluate.cases, il tempo massimo del
passo 5 in VPL_MAXTIME, voti da 0 a 10. Il valutatore gira senza TERM, come
puo' capitare sul server. Dal suo rapporto: il voto, i casi non superati, il
riepilogo.

Uso: prova_vpl.py giotes SORGENTI CARTELLA  compila GIOTES da SORGENTI in CARTELLA
     prova_vpl.py programmi GIOTES BINARI   i 25 programmi di BINARI hanno il voto massimo
     prova_vpl.py soluzioni GIOTES          soluzioni da studente: le giuste il massimo (anche
                                            con ogni modo di pulire lo schermo), le sbagliate
                                            non superano proprio i casi che ./verifica boccia
     prova_vpl.py forme GIOTES              le forme dei numeri casuali e la pulizia dello
                                            schermo, su uscite giuste e guaste fatte apposta
     prova_vpl.py formato                   i file di dati, gli intervalli di numeri, le
                                            consegne in HTML
"""

import concurrent.futures
import ctypes
import ctypes.util
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from typing import Optional

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from percorsi import VERIFICA  # noqa: E402
import modello  # noqa: E402
import vpl  # noqa: E402
from sistema import modulo_delle_prove  # noqa: E402
from prova_verifica import GIUSTE, SALTATA, SBAGLIATE, SOLUZIONI, esercizio_di, variante  # noqa: E402

MASSIMO = 10  # il voto massimo, quello predefinito di VPL
INSIEME = 4  # valutazioni alla volta: il valutatore quasi sempre aspetta

# --- il valutatore ---------------------------------------------------------------------


def compila_giotes(sorgenti, cartella):
    """Compila il valutatore come fa vpl_evaluate.sh di VPL; senza i sorgenti la
    prova si salta (e non resta un valutatore di prima)."""
    eseguibile = os.path.join(cartella, "giotes")
    if os.path.exists(eseguibile):
        os.remove(eseguibile)
    if not os.path.isfile(os.path.join(sorgenti, "giotes.cpp")):
        print(f"SALTATA manca il valutatore di VPL: {sorgenti} non ha giotes.cpp")
        return SALTATA
    os.makedirs(cartella, exist_ok=True)
    r = subprocess.run(["c++", "-O2", os.path.join(sorgenti, "giotes.cpp"), "-o", eseguibile, "-lm", "-lutil"],
                       capture_output=True, timeout=300)
    if r.returncode != 0:
        print(f"FALLITO GIOTES non si compila:\n{r.stderr.decode(errors='replace')}")
        return 1
    print(f"ok      GIOTES compilato in {eseguibile}")
    return 0


@dataclass
class Valutazione:
    voto: Optional[float]  # None se non ha valutato (un errore fatale)
    provati: int
    superati: int
    non_superati: set  # i numeri (da 1) dei casi non superati (il rapporto ne mostra al piu' 20)
    rapporto: str

    def __str__(self):
        return "nessun voto" if self.voto is None else f"voto {self.voto:g}, {self.superati} casi su {self.provati}"

    def inizio(self):
        """Il rapporto, o il suo inizio se e' lungo."""
        return self.rapporto if len(self.rapporto) < 6000 else self.rapporto[:6000] + "\n[...]"


def passi_del_leggimi(attivita):
    """Quello che il LEGGIMI.txt dice di fare e che conta per il valutatore: i
    file da caricare (passo 4) e il tempo massimo in secondi (passo 5)."""
    with open(os.path.join(attivita, "LEGGIMI.txt"), encoding="ascii") as f:
        testo = " ".join(f.read().split())
    file = re.search(r"4\. .*?carica (\S+) e (\S+) cosi' come sono", testo)
    tempo = re.search(r"5\. .*?tempo massimo di esecuzione almeno (\d+) secondi", testo)
    if not (file and tempo):
        raise AssertionError(f"il LEGGIMI.txt di {attivita} non dice quali file caricare e quanto tempo dare")
    return list(file.groups()), int(tempo.group(1))


def giudica(giotes, lavoro, secondi):
    """Il valutatore nella cartella di lavoro, come lo avvia VPL."""
    env = {k: v for k, v in os.environ.items() if k != "TERM"}
    env.update(VPL_GRADEMIN="0", VPL_GRADEMAX=str(MASSIMO), VPL_MAXTIME=str(secondi))
    r = subprocess.run([os.path.abspath(giotes)], cwd=lavoro, env=env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=secondi + 60)
    rapporto = r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")
    voto = re.search(r"^Grade :=>> *(\S+)$", rapporto, re.M)
    riepilogo = re.search(r"^>Casi provati: *(\d+), superati: *(\d+)$", rapporto, re.M)
    non_superati = {int(k) for k in re.findall(r"^-Caso (\d+): ", rapporto, re.M)}
    if r.returncode != 0 or not voto or not riepilogo or "Fatal errors" in rapporto:
        # non ha valutato: nessun voto, e nessun conto torna
        return Valutazione(None, -1, -1, non_superati, f"stato {r.returncode}\n{rapporto}")
    return Valutazione(float(voto.group(1)), int(riepilogo.group(1)), int(riepilogo.group(2)), non_superati,
                       rapporto)


def valuta(giotes, attivita, eseguibile):
    """Il programma valutato sull'attivita' esportata, come in VPL."""
    file, secondi = passi_del_leggimi(attivita)
    with tempfile.TemporaryDirectory(prefix="vpl-") as lavoro:
        for f in file:
            shutil.copyfile(os.path.join(attivita, f), os.path.join(lavoro, f))
        # vpl_evaluate.sh: il file dei casi diventa evaluate.cases, il programma vpl_test
        os.rename(os.path.join(lavoro, vpl.CASI_FILE), os.path.join(lavoro, "evaluate.cases"))
        shutil.copyfile(eseguibile, os.path.join(lavoro, "vpl_test"))
        os.chmod(os.path.join(lavoro, "vpl_test"), 0o755)
        return giudica(giotes, lavoro, secondi)


def giotes_o_salta(giotes):
    """Vero se il valutatore c'e'; se no lo dice (la prova si salta)."""
    if os.path.exists(giotes):
        return True
    print(f"SALTATA manca il valutatore di VPL ({giotes}): non c'erano i suoi sorgenti")
    return False


def esporta(cartella, *nomi):
    r = subprocess.run([VERIFICA, "--vpl", cartella, *nomi], capture_output=True, timeout=300)
    if r.returncode != 0:
        raise AssertionError(f"./verifica --vpl: stato {r.returncode}\n{r.stdout.decode()}{r.stderr.decode()}")
    return r.stdout.decode()


def in_parallelo(funzione, lavori):
    """funzione(*lavoro) per ogni lavoro, INSIEME alla volta (processi separati:
    ./verifica non e' fatta per girare in piu' thread); i risultati in ordine."""
    with concurrent.futures.ProcessPoolExecutor(INSIEME) as p:
        return list(p.map(funzione, *zip(*lavori))) if lavori else []


# --- i nostri programmi --------------------------------------------------------------

def programmi(giotes, binari):
    falliti = 0
    with tempfile.TemporaryDirectory() as cartella:
        esporta(cartella)
        nomi = [n for n in modello.esercizi() if os.path.exists(os.path.join(binari, n))]
        for nome in sorted(set(modello.esercizi()) - set(nomi)):
            falliti += 1
            print(f"FALLITO manca {os.path.join(binari, nome)}")
        valutazioni = in_parallelo(valuta, [(giotes, os.path.join(cartella, n), os.path.join(binari, n))
                                            for n in nomi])
        for nome, v in zip(nomi, valutazioni):
            if v.voto != MASSIMO or v.superati != v.provati:
                falliti += 1
                print(f"FALLITO {nome}: {v}\n{v.inizio()}")
            else:
                print(f"ok      {nome}: {v}")
    return falliti


# --- le soluzioni scritte come da uno studente -----------------------------------------

# Le varianti sbagliate che un caso VPL non puo' vedere, con il perche'.
LASCIATE = {
    "aspetta un tasto alla fine":
        "VPL manda tutte le risposte e poi la fine dell'input: il getchar di troppo la trova e il "
        "programma termina con il testo giusto (al terminale invece aspetta)",
    "senza srand i numeri sono altri":
        "VPL non puo' fermare l'orologio, e l'elenco si controlla solo nella forma: senza srand la "
        "sequenza e' sempre la stessa, ma ha la forma giusta",
}

# Modi giusti di pulire lo schermo in guess_game.c (che usa system("cls")).
PULIZIE = [
    ('system("cls")', 'system("cls");'),
    ('system("clear")', 'system("clear");'),
    ("sequenze di escape", 'printf("\\033[2J\\033[H");'),
    ("nessuna pulizia", ""),
]


def compila(sorgente):
    """Come VPL: il compilatore dall'estensione del file."""
    eseguibile = os.path.splitext(sorgente)[0]
    compilatore = "c++" if sorgente.endswith(".cpp") else "cc"
    r = subprocess.run([compilatore, "-O1", "-o", eseguibile, sorgente, "-lm"], capture_output=True, timeout=120)
    return eseguibile if r.returncode == 0 else None


def casi_di_verifica(nome, eseguibile):
    """I nomi dei casi di ./verifica non superati dall'eseguibile, e quanti sono i casi."""
    import controllo
    v = controllo.verifica_file(nome, eseguibile)
    return {c.nome for c in v.casi if not c.superato}, v.totale


def soluzioni(giotes):
    falliti = 0
    # (descrizione, esercizio, testo da cambiare, al suo posto, giusta)
    # (descrizione, file della soluzione, testo da cambiare, al suo posto, giusta, nome del file)
    prove = [("la soluzione giusta", f, None, None, True, f) for f in GIUSTE]
    prove += [(f"pulisce lo schermo con {d}", "guess_game.c", 'system("cls");', dopo, True, "guess_game.c")
              for d, dopo in PULIZIE]
    prove += [(d, f, prima, dopo, False, (come or [f])[0]) for d, f, prima, dopo, _, *come in SBAGLIATE]
    with tempfile.TemporaryDirectory() as cartella:
        esportate = os.path.join(cartella, "vpl")
        esporta(esportate, *sorted({esercizio_di(p[1]) for p in prove}))
        sorgenti = []
        for k, (_, file, prima, dopo, _, come) in enumerate(prove):
            sua = os.path.join(cartella, str(k))
            os.mkdir(sua)
            sorgenti.append(variante(sua, file, prima, dopo, come) if prima is not None else
                            shutil.copy(os.path.join(SOLUZIONI, file), sua))
        # Le valutazioni di VPL e di ./verifica (solo per le sbagliate: le giuste
        # le prova gia' verifica.soluzioni), tutte insieme perche' quasi sempre
        # aspettano; prima le sbagliate, che durano di piu'.
        with concurrent.futures.ProcessPoolExecutor(INSIEME) as p:
            eseguibili = list(p.map(compila, sorgenti))
            in_vpl, in_verifica = {}, {}
            for k in sorted(range(len(prove)), key=lambda k: prove[k][4]):
                nome, e = esercizio_di(prove[k][1]), eseguibili[k]
                if e:
                    in_verifica[k] = None if prove[k][4] else p.submit(casi_di_verifica, nome, e)
                    in_vpl[k] = p.submit(valuta, giotes, os.path.join(esportate, nome), e)
            for k, (descrizione, file, _, _, giusta, _) in enumerate(prove):
                nome = esercizio_di(file)
                if k not in in_vpl:
                    print(("FALLITO" if giusta else "ok     ")
                          + f" {descrizione} ({nome}): non si compila (VPL non la valuta: il voto minimo)")
                    falliti += giusta
                    continue
                bocciati, totale = in_verifica[k].result() if in_verifica[k] else (set(), None)
                falliti += confronta(descrizione, nome, in_vpl[k].result(), bocciati, totale)
    return falliti


def confronta(descrizione, nome, v, bocciati, totale):
    """Il voto di VPL contro il verdetto di ./verifica (nessun caso bocciato per
    una soluzione giusta, totale None); 1 se non tornano."""
    chi = f"{descrizione} ({nome})"
    casi, _ = vpl.casi_vpl(nome)
    attesi = set() if descrizione in LASCIATE else \
        {k for k, c in enumerate(casi, 1) if bocciati & set(c.origini)}
    voto_atteso = round(MASSIMO * (len(casi) - len(attesi)) / len(casi), 2)
    esito = f"VPL {v}" + (
        f", ./verifica {totale - len(bocciati)} su {totale}" if totale else "")
    if totale and not bocciati:
        print(f"FALLITO {chi}: ./verifica la da' giusta" + (", va tolta da LASCIATE" if descrizione in LASCIATE else ""))
    elif v.voto is None or v.non_superati != attesi or v.superati != v.provati - len(attesi) \
            or abs(v.voto - voto_atteso) > 0.01:
        print(f"FALLITO {chi}: {esito}; VPL non supera i casi {sorted(v.non_superati)} invece di "
              f"{sorted(attesi)}\n{v.inizio()}")
    elif attesi and (manca := manca_nel_messaggio(v, min(attesi), casi[min(attesi) - 1])):
        print(f"FALLITO {chi}: allo studente il caso {min(attesi)} non mostra {manca!r}\n{v.inizio()}")
    else:
        print(f"ok      {chi}: {esito}" + (f"; {LASCIATE[descrizione]}" if descrizione in LASCIATE else ""))
        return 0
    return 1


def manca_nel_messaggio(v, k, caso):
    """Che cosa manca nel messaggio del caso k non superato (None: nulla): in
    italiano, le risposte date una per riga, i file di dati, l'uscita attesa,
    anche in una riga con gli invisibili in vista (a capo ↵, spazio ␣)."""
    messaggio = re.search(rf"^-Caso {k}: .*?(?=^-Caso |^--\|>)", v.rapporto, re.M | re.S).group(0)
    if "Il programma non e' terminato entro" in messaggio:
        cercati = []
    elif caso.testo is None:
        cercati = ["L'uscita del programma non ha la forma attesa: " + caso.spiegazione]
    else:
        cercati = ["L'uscita del programma non e' quella attesa.", "L'uscita attesa:",
                   ">attesa:    " + caso.testo[:20].decode(modello.CODIFICA).replace("\n", "↵").replace(" ", "␣")]
    cercati += [">" + r for r in caso.ingresso.decode(modello.CODIFICA).splitlines()]
    cercati += [f"Il file {f} all'avvio" for f in caso.file]
    return next((c for c in cercati if c not in messaggio), None)


# --- le forme, su uscite fatte apposta ------------------------------------------------

def giudica_uscite(giotes, nome, uscite):
    """Quante delle uscite (coppie caso VPL, byte) il valutatore accetta, con le
    Output che l'esportazione scrive per quel caso: ogni uscita e' un caso, e il
    programma la scrive e basta."""
    casi = [vpl.CasoVpl(f"uscita {k}", b"", c.testo, c.espressione, spiegazione=c.spiegazione)
            for k, (c, _) in enumerate(uscite, 1)]
    with tempfile.TemporaryDirectory(prefix="vpl-") as lavoro:
        with open(os.path.join(lavoro, "evaluate.cases"), "wb") as f:
            f.write(vpl.file_dei_casi(nome, casi))
        with open(os.path.join(lavoro, vpl.SCRIPT), "w") as f:
            f.write('cat "uscita_$1"\n')
        for k, (_, u) in enumerate(uscite, 1):
            with open(os.path.join(lavoro, f"uscita_{k}"), "wb") as f:
                f.write(u)
        return giudica(giotes, lavoro, vpl.LIMITE * len(uscite) + 30)


SECONDI = 100  # dell'orologio, per le forme dei numeri casuali


def uscite_dei_numeri_casuali(nome):
    """(buone, cattive): le uscite attese per SECONDI secondi dell'orologio, e le
    stesse guaste."""
    from casuale import MARZO_2026
    guasti = {"seed_demo": [lambda u: u.replace(b"x=", b"x=1", 1),  # esempio 1 diverso
                            lambda u: u[:-1] + b"11",  # esempio 4 oltre 10
                            lambda u: u.rsplit(b"\nx=", 1)[0],  # un numero in meno
                            lambda u: re.sub(rb"(Esempio 3[^\n]*\nx=)", rb"\g<1>0", u),  # uno zero davanti
                            lambda u: u + b"\n\n",  # due a capo in fondo
                            lambda u: u[1:]],  # senza l'a capo iniziale
              "random_until_zero": [lambda u: u.replace(b"-->", b"-->0", 1),  # 0 davanti al valore
                                    lambda u: re.sub(rb"-->\d+$", b"-->51", u),  # oltre 50
                                    lambda u: re.sub(rb"-->\d+$", b"-->0", u),  # lo zero finale
                                    lambda u: u.replace(b"\n1-->", b"\n0-->", 1),  # da 0
                                    lambda u: u.replace(b"\n2-->", b"\n3-->", 1),  # un buco
                                    lambda u: u.replace(b"\n2-->", b"\n1-->", 1),  # non conta
                                    lambda u: u + b" "]}[nome]  # uno spazio in fondo
    attesa = modulo_delle_prove(nome).attesa
    buone = [attesa(t).encode(modello.CODIFICA) for t in range(MARZO_2026, MARZO_2026 + SECONDI)]
    cattive = [g(u) for u in buone[:10] if u.count(b"\n") >= 3 for g in guasti]
    (caso,), _ = vpl.casi_vpl(nome)
    return [(caso, u) for u in buone], [(caso, u) for u in cattive if u not in buone]


def uscite_della_pulizia():
    """guess_game: dove il programma pulisce lo schermo vanno bene niente,
    sequenze di escape e salto pagina; altro testo no, e altrove no."""
    casi, _ = vpl.casi_vpl("guess_game")
    buone, cattive = [], []
    origini = {c.nome: c for c in modello.casi_dell_esercizio("guess_game")}
    for c in casi:
        origine = origini[c.origini[0]]
        prima, dopo = origine.passi[0][0], b"".join(t for t, _ in origine.passi[1:])
        for pulizia in (b"", b"\x1b[H\x1b[2J\x1b[3J", b"\x1bc", b"\x0c", b"\x1b[2J\x1b[1;1H", b"\x1b[?25l\x0c"):
            buone.append((c, prima + pulizia + dopo))
        for pulizia in (b"\n", b"4817", b"\x1b[2Jx", b"\x1b"):
            cattive.append((c, prima + pulizia + dopo))
        cattive.append((c, b"\x1b[2J" + prima + dopo))
    return buone, cattive


def forme(giotes):
    insiemi = [(n, *uscite_dei_numeri_casuali(n)) for n in ("seed_demo", "random_until_zero")]
    insiemi.append(("guess_game", *uscite_della_pulizia()))
    lavori = [(giotes, n, u) for n, buone, cattive in insiemi for u in (buone, cattive)]
    valutazioni = iter(in_parallelo(giudica_uscite, lavori))
    falliti = 0
    for nome, buone, cattive in insiemi:
        per_buone, per_cattive = next(valutazioni), next(valutazioni)
        if per_buone.superati != len(buone) or per_cattive.superati != 0:
            falliti += 1
            print(f"FALLITO {nome}: accettate {per_buone.superati} uscite buone su {len(buone)} e "
                  f"{per_cattive.superati} cattive su {len(cattive)}\n"
                  + (per_buone if per_buone.superati != len(buone) else per_cattive).inizio())
        else:
            print(f"ok      {nome}: accettate tutte le {len(buone)} uscite buone, nessuna delle {len(cattive)} cattive")
    return falliti


# --- il formato ------------------------------------------------------------------------

libc = ctypes.CDLL(ctypes.util.find_library("c"))
REG_EXTENDED = 1


def corrisponde(espressione, testo):
    """regcomp e regexec della libreria C, come nel valutatore: vero se
    l'espressione si trova nel testo."""
    regex_t = ctypes.create_string_buffer(1024)  # piu' grande di regex_t
    if libc.regcomp(regex_t, espressione, REG_EXTENDED) != 0:
        raise AssertionError(f"espressione regolare non valida: {espressione[:200]!r}")
    try:
        return libc.regexec(regex_t, testo, 0, None, 0) == 0
    finally:
        libc.regfree(regex_t)


FINTO = """#!/bin/sh
printf 'ciao' > prova.txt
printf '%s' "$TERM"
echo errore >&2
exit 3
"""


def esegui_caso():
    """esegui_caso.sh (quello di greeting_writer, che scrive un file) con un
    programma finto: TERM come in un terminale (xterm se manca), poi l'uscita, il
    file scritto, lo stato, e in fondo lo standard error."""
    falliti = 0
    with tempfile.TemporaryDirectory() as cartella:
        esporta(cartella, "greeting_writer")
        lavoro = os.path.join(cartella, "greeting_writer")
        with open(os.path.join(lavoro, "vpl_test"), "w") as f:
            f.write(FINTO)
        os.chmod(os.path.join(lavoro, "vpl_test"), 0o755)
        for term, atteso in ((None, b"xterm"), ("vt100", b"vt100")):
            env = {k: v for k, v in os.environ.items() if k != "TERM"}
            env.update({"TERM": term} if term else {})
            uscita = subprocess.run(["/bin/sh", vpl.SCRIPT, "1"], cwd=lavoro, env=env, capture_output=True,
                                    timeout=10).stdout
            prima, _, errore = uscita.partition(vpl.INTESTAZIONE_ERRORI)
            if not (prima.startswith(atteso + vpl.INTESTAZIONE_FILE % b"prova.txt" + b"ciao\n***")
                    and b"stato 3" in prima and errore == b"errore\n"):
                falliti += 1
                print(f"FALLITO esegui_caso.sh con TERM {term}: {uscita!r}")
    if not falliti:
        print("ok      esegui_caso.sh: TERM, l'uscita, il file scritto, lo stato, lo standard error")
    return falliti


def formato():
    falliti = 0
    # i file di dati si scrivono byte per byte, qualunque byte
    prima = falliti
    for contenuto in (bytes(range(256)), b"-7 8", b"%d %s \\n '\"'\r\n", b""):
        scritto = subprocess.run(["/bin/sh", "-c", "printf '" + vpl.per_printf(contenuto).decode() + "'"],
                                 capture_output=True, timeout=10).stdout
        if scritto != contenuto:
            falliti += 1
            print(f"FALLITO printf scrive {scritto[:60]!r} per {contenuto[:60]!r}")
    if falliti == prima:
        print("ok      i file di dati, byte per byte")
    falliti += esegui_caso()
    # gli intervalli di numeri, con regcomp
    prima = falliti
    for minimo, massimo in ((0, vpl.RAND_MAX), (1, 10), (1, 50), (0, 9), (7, 123), (10, 99), (99, 1000), (5, 5)):
        espressione = b"^" + vpl.intervallo(minimo, massimo) + b"$"
        prove = set(range(0, 1200)) | {massimo - 1, massimo, massimo + 1, 10 * massimo, 2147483648,
                                       9999999999, 2147483639, 2147483650}
        sbagliati = [n for n in prove if corrisponde(espressione, str(n).encode()) != (minimo <= n <= massimo)]
        sbagliati += [n for n in ("01", "-1", "007", "", " 1") if corrisponde(espressione, n.encode())]
        if sbagliati:
            falliti += 1
            print(f"FALLITO intervallo da {minimo} a {massimo}: {espressione!r} sbaglia {sbagliati[:5]}")
    if falliti == prima:
        print("ok      gli intervalli di numeri")
    # un testo con caratteri speciali diventa un'espressione che vale solo lui
    speciale = b"a.b*c+d?e(f)g[h]i{j}k|l$m^n\\o -->  x=1:"
    if not (corrisponde(b"^" + vpl.letterale(speciale) + b"$", speciale)
            and not corrisponde(b"^" + vpl.letterale(speciale) + b"$", speciale.replace(b".", b"X"))):
        falliti += 1
        print(f"FALLITO letterale: {vpl.letterale(speciale)!r}")
    falliti += consegne()
    return falliti


MARKDOWN = """# prova: `a<b` & c

Una riga
e la sua continuazione, con **grassetto**, *corsivo* e ``codice con ` dentro``.

<!-- un commento -->

1. primo
   che continua
2. secondo con `x*y*z`

- uno
- due

````text
```
<tag> & "virgolette"
````
"""

MARKDOWN_HTML = """<h1>prova: <code>a&lt;b</code> &amp; c</h1>
<p>Una riga
e la sua continuazione, con <strong>grassetto</strong>, <em>corsivo</em> e <code>codice con ` dentro</code>.</p>
<ol>
<li>primo
che continua</li>
<li>secondo con <code>x*y*z</code></li>
</ol>
<ul>
<li>uno</li>
<li>due</li>
</ul>
<pre><code>```
&lt;tag&gt; &amp; &quot;virgolette&quot;</code></pre>
"""


class Struttura(html.parser.HTMLParser):
    """Controlla che i tag siano chiusi in ordine; raccoglie i blocchi <pre> e il
    testo fuori dal codice."""
    PERMESSI = {"h1", "h2", "h3", "h4", "p", "ol", "ul", "li", "code", "pre", "strong", "em"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.aperti, self.errori, self.blocchi, self.testo = [], [], [], []

    def handle_starttag(self, tag, attrs):
        if tag not in self.PERMESSI:
            self.errori.append(f"tag {tag}")
        self.aperti.append(tag)
        if tag == "pre":
            self.blocchi.append("")

    def handle_endtag(self, tag):
        if not self.aperti or self.aperti.pop() != tag:
            self.errori.append(f"</{tag}> fuori posto")

    def handle_data(self, data):
        if "pre" in self.aperti:
            self.blocchi[-1] += data
        elif "code" not in self.aperti:
            self.testo.append(data)


def consegne():
    falliti = 0
    if vpl.html(MARKDOWN) != MARKDOWN_HTML:
        falliti += 1
        print(f"FALLITO il Markdown di prova diventa\n{vpl.html(MARKDOWN)}")
    else:
        print("ok      il Markdown di prova")
    for nome, cartella in modello.esercizi().items():
        with open(os.path.join(cartella, "consegna.md"), encoding="utf-8") as f:
            markdown = f.read()
        s = Struttura()
        s.feed(vpl.consegna_html(nome, cartella).decode("utf-8"))
        s.close()
        errori = s.errori + [f"{t} non chiuso" for t in s.aperti]
        recinti = len(re.findall(r"^`{3,}", markdown, re.M)) // 2
        if len(s.blocchi) != recinti:
            errori.append(f"{len(s.blocchi)} blocchi di codice invece di {recinti}")
        errori += [f"blocco diverso: {b[:60]!r}" for b in s.blocchi if "\n" + b + "\n" not in markdown]
        testo = "".join(s.testo)
        errori += [f"resta {segno!r}" for segno in ("`", "**", "<!--", "](") if segno in testo]
        errori += [f"resta un titolo: {r!r}" for r in testo.split("\n") if re.match(r"#+ ", r)]
        if errori:
            falliti += 1
            print(f"FALLITO la consegna di {nome} in HTML: {errori[:5]}")
    if not falliti:
        print(f"ok      le {len(modello.esercizi())} consegne in HTML")
    return falliti


USI = {"giotes": 2, "programmi": 2, "soluzioni": 1, "forme": 1, "formato": 0}  # quanti argomenti


def main():
    if len(sys.argv) < 2 or USI.get(sys.argv[1]) != len(sys.argv) - 2:
        print(__doc__)
        return 2
    prova, argomenti = sys.argv[1], sys.argv[2:]
    if prova == "giotes":
        return compila_giotes(*argomenti)
    if prova != "formato" and not giotes_o_salta(argomenti[0]):
        return SALTATA
    if prova == "soluzioni" and shutil.which("cc") is None:
        print("manca cc")
        return 1
    falliti = {"programmi": programmi, "soluzioni": soluzioni, "forme": forme, "formato": formato}[prova](*argomenti)
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
