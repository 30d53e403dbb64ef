"""I risultati di una classe (studenti per esercizi), con il voto proposto e
i numeri di ogni esercizio, in piu' forme: la griglia per il terminale,
risultati.csv (una riga per studente ed esercizio) e risultati-studenti.csv
(una per studente) per un foglio di calcolo, la pagina risultati.html e un
rapporto per studente (pagina.py).

Si parte da dati semplici (Risultati, Cella, CasoProvato), gia' ottenuti dalla
verifica: qui si scrive e basta. Le righe dei rapporti sono quelle che il
terminale mostra; i nomi (cartelle e file degli studenti) arrivano come sono e
qui si mettono in vista: nessun carattere di controllo arriva al terminale, al
foglio di calcolo o alla pagina.
"""

import collections
import re
import textwrap
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Tuple

import voti
from vista import in_vista

CSV = "risultati.csv"
CSV_STUDENTI = "risultati-studenti.csv"
HTML = "risultati.html"
STUDENTI = "studenti"  # la cartella dei rapporti di ogni studente


@dataclass
class CasoProvato:
    nome: str
    superato: bool
    righe: List[str] = field(default_factory=list)  # come al terminale sotto il verdetto, note comprese
    suggerimento: str = ""  # quello del giudice, se non e' superato
    difetto: Optional[str] = None  # il tipo del difetto, dal giudice (se non c'e': il suggerimento)

    def __post_init__(self):
        if self.difetto is None:
            self.difetto = self.suggerimento


class ContaICasi:
    """Quello che si ricava dai casi provati (ognuno con nome e superato), dal
    totale dell'esercizio e da compilato: per una Cella e per una verifica."""

    @property
    def superati(self):
        return sum(c.superato for c in self.casi)

    @property
    def primo_non_superato(self):
        return next((c.nome for c in self.casi if not c.superato), None)

    @property
    def tutto_bene(self):
        return self.compilato and self.superati == self.totale


@dataclass
class Cella(ContaICasi):
    """Un file di uno studente per un esercizio."""
    file: str  # il percorso da mostrare, per esempio anna/mean_age.c
    compilato: bool
    totale: int  # i casi dell'esercizio
    compilazione: List[str] = field(default_factory=list)  # le righe della compilazione, come al terminale
    casi: List[CasoProvato] = field(default_factory=list)


@dataclass
class Risultati:
    titolo: str  # la cartella verificata
    studenti: List[str]
    esercizi: List[str]
    totali: Dict[str, int]  # esercizio -> numero dei casi
    celle: Dict[Tuple[str, str], Cella]  # (studente, esercizio); una cella che manca: manca il file
    ignorati: List[Tuple[str, str]] = field(default_factory=list)  # (percorso, perche')
    righe_di: str = "studente"  # che cosa c'e' nelle righe: studenti, o file di un solo esercizio
    regola: voti.Regola = field(default_factory=voti.Regola)
    codici: Dict[str, str] = field(default_factory=dict)  # studente -> numero del partecipante in Moodle

    def cella(self, studente, esercizio):
        return self.celle.get((studente, esercizio))

    @property
    def tutto_bene(self):
        return all(self.cella(s, e) is not None and self.cella(s, e).tutto_bene
                   for s in self.studenti for e in self.esercizi)

    def voto(self, studente):
        """Il voto proposto dello studente (None se nessun esercizio conta)."""
        return voti.voto_dello_studente(self.regola, [self.cella(studente, e) for e in self.esercizi])

    def voto_del_file(self, studente, esercizio):
        """Il voto di una casella, arrotondato come quello dello studente."""
        v = voti.voto_dell_esercizio(self.regola, self.cella(studente, esercizio))
        return None if v is None else voti.arrotonda(v, self.regola.passo)

    def casi_superati(self, studente):
        """(casi superati, casi di tutti gli esercizi della griglia)."""
        celle = [self.cella(studente, e) for e in self.esercizi]
        return sum(c.superati for c in celle if c is not None), sum(self.totali[e] for e in self.esercizi)


def stato(cella):
    """Lo stato di una casella: tutti, alcuni, nessuno, non-compila, manca."""
    if cella is None:
        return "manca"
    if not cella.compilato:
        return "non-compila"
    if cella.superati == cella.totale:
        return "tutti"
    return "alcuni" if cella.superati else "nessuno"


def breve(cella):
    """Il contenuto di una casella della griglia: i casi superati (quanti
    sono in tutto lo dice la testata), nc se non compila, - se manca."""
    return {"manca": "-", "non-compila": "nc"}.get(stato(cella)) or str(cella.superati)


def frazione(a, b):
    return f"{a}/{b}"


# --- un difetto detto una volta -----------------------------------------------------

# Il giudice dice una volta sola un difetto comune a piu' casi: il primo caso
# comincia il suo suggerimento cosi', gli altri rimandano a lui. Sono frasi
# (la pagina le fa andare a capo).
UN_ESEMPIO = "Suggerimento, "
LO_STESSO = "Lo stesso difetto "


# --- i numeri di ogni esercizio -------------------------------------------------------

@dataclass
class Esercizio:
    """Come e' andato un esercizio nella classe."""
    nome: str
    consegnati: int
    non_compilano: int
    tutti: int  # studenti che superano tutti i casi
    caso: Optional[str] = None  # il caso non superato da piu' studenti
    quanti: int = 0  # da quanti studenti
    suggerimento: str = ""  # il suggerimento piu' comune per quel caso


def per_esercizio(r):
    """Un Esercizio per ogni colonna della griglia."""
    fatti = []
    for e in r.esercizi:
        celle = [c for c in (r.cella(s, e) for s in r.studenti) if c is not None]
        non_superati = collections.Counter()
        suggerimenti = collections.defaultdict(list)
        for c in celle:
            for x in c.casi:
                if not x.superato:
                    non_superati[x.nome] += 1
                    if x.suggerimento:
                        suggerimenti[x.nome].append(x)
        es = Esercizio(e, len(celle), sum(not c.compilato for c in celle), sum(c.tutto_bene for c in celle))
        if non_superati:
            # il caso con piu' studenti; a parita', il primo dell'esercizio
            ordine = {x.nome: k for c in celle for k, x in enumerate(c.casi)}
            es.caso, es.quanti = min(non_superati.items(), key=lambda x: (-x[1], ordine[x[0]]))
            tipi = collections.Counter(x.difetto for x in suggerimenti[es.caso])
            if tipi:
                tipo = tipi.most_common(1)[0][0]
                es.suggerimento = next(x.suggerimento for x in suggerimenti[es.caso] if x.difetto == tipo)
        fatti.append(es)
    return fatti


def riassunto_esercizio(es):
    """Una frase per un Esercizio, per il terminale."""
    frase = (f"{es.consegnati} {'consegnato' if es.consegnati == 1 else 'consegnati'}, "
             f"{es.tutti} con tutti i casi")
    if es.non_compilano:
        frase += f", {es.non_compilano} non {'compila' if es.non_compilano == 1 else 'compilano'}"
    if es.caso is not None:
        frase += (f"; il caso non superato piu' spesso: «{es.caso}» ({es.quanti} "
                  f"{'studente' if es.quanti == 1 else 'studenti'})")
        if es.suggerimento:
            frase += f", di solito: {es.suggerimento}"
    return frase


# --- la griglia al terminale ---------------------------------------------------

def allinea(righe):
    larghezze = [max(len(x[k]) for x in righe) for k in range(len(righe[0]))]
    return ["  ".join(x.ljust(n) for x, n in zip(riga, larghezze)).rstrip() for riga in righe]


def accorcia(nome, massimo):
    return nome if len(nome) <= massimo else nome[:massimo - 1] + "…"


def a_capo_a_voci(prima, voci, larghezza):
    """Le voci dopo `prima`, separate da virgole, a capo solo fra una voce e l'altra."""
    righe, riga = [], prima
    for k, v in enumerate(voci):
        v += "," if k < len(voci) - 1 else ""
        if len(riga) + 1 + len(v) > larghezza and riga.strip():
            righe.append(riga)
            riga = "  " + v
        else:
            riga += " " + v
    return righe + [riga]


def griglia(r, larghezza=None):
    """Le righe della griglia, con i casi e il voto di ogni studente, poi la
    regola del voto e i numeri di ogni esercizio. Se con i nomi degli
    esercizi in testa e' piu' larga di `larghezza` (il terminale), le colonne
    sono numerate, i nomi vanno in una legenda e, se serve ancora, la griglia
    si divide in blocchi di colonne, uno sotto l'altro: nessuna riga va a capo."""
    nomi = [in_vista(s) for s in r.studenti]
    if larghezza is not None:
        nomi = [accorcia(n, max(12, larghezza // 3)) for n in nomi]
    caselle = [[breve(r.cella(s, e)) for e in r.esercizi] for s in r.studenti]
    coda = [[frazione(*r.casi_superati(s)), voti.testo(r.voto(s))] for s in r.studenti]
    prima = r.righe_di.capitalize()

    def tabella(testate, colonne, con_la_coda):
        righe = [[prima] + [testate[k] for k in colonne] + (["Casi", "Voto"] if con_la_coda else [])]
        righe += [[n] + [c[k] for k in colonne] + (q if con_la_coda else []) for n, c, q in zip(nomi, caselle, coda)]
        return allinea(righe)

    tutte = list(range(len(r.esercizi)))
    fatte = tabella([f"{e} ({r.totali[e]})" for e in r.esercizi], tutte, True)
    if larghezza is not None and max(map(len, fatte)) > larghezza:
        numeri = [str(k + 1) for k in tutte]
        for quanti in range(1, len(tutte) + 1):  # i blocchi, lunghi uguali, meno che si puo'
            lungo = -(-len(tutte) // quanti)
            blocchi = [tutte[k:k + lungo] for k in range(0, len(tutte), lungo)]
            if all(max(map(len, tabella(numeri, b, False))) <= larghezza for b in blocchi):
                break
        fatte = []
        for k, b in enumerate(blocchi):
            righe = tabella(numeri, b, k == len(blocchi) - 1)
            if k == len(blocchi) - 1 and max(map(len, righe)) > larghezza:
                righe = tabella(numeri, b, False) + [""] + tabella(numeri, [], True)
            fatte += ([""] if k else []) + righe
        fatte += a_capo_a_voci("Esercizi (casi):", [f"{k + 1} {e} ({r.totali[e]})" for k, e in enumerate(r.esercizi)],
                               larghezza)
    a_capo = (lambda x, rientro="": textwrap.wrap(x, larghezza, subsequent_indent=rientro) or [""]) \
        if larghezza else (lambda x, rientro="": [x])
    fatte += a_capo("In ogni casella i casi superati; nc: non compila, -: manca il file.")
    fatte += a_capo(voti.descrizione(r.regola))
    if len(r.esercizi) > 0 and r.righe_di == "studente":
        fatte.append("Per esercizio:")
        for es in per_esercizio(r):
            fatte += a_capo(f"  {es.nome}: {in_vista(riassunto_esercizio(es))}", "      ")
    if r.ignorati:
        fatte.append("Non verificati:")
        for p, m in r.ignorati:
            fatte += a_capo(f"  {in_vista(p)}: {in_vista(m)}", "      ")
    return fatte


# --- risultati.csv -----------------------------------------------------------------

# Un testo che Calc o Excel prenderebbero per un numero, una data, un'ora o un
# valore logico (la cartella 0012 diventerebbe 12, 3/4 il 3 aprile).
MESI = ("gen(naio)?|feb(braio)?|mar(zo)?|apr(ile)?|mag(gio)?|giu(gno)?|lug(lio)?|ago(sto)?|set(tembre)?"
        "|ott(obre)?|nov(embre)?|dic(embre)?|jan|may|jun|jul|aug|sep|oct|dec")
SEMBRA_UN_VALORE = re.compile(
    r"\(?[-+]?[\d.,' ]*\d[\d.,' ]*\)?\s*%?"  # 12, 0012, 1.234,5, (12), 50 %
    r"|[-+]?\d+([.,]\d*)?[eE][-+]?\d+"  # 1e5
    r"|\d{1,4}[-/.]\d{1,2}([-/.]\d{1,4})?"  # 3/4, 2024-01-05
    r"|\d{1,2}:\d{2}(:\d{2})?"  # 12:30
    r"|\d+ \d+/\d+"  # 1 1/2
    r"|[€$£] ?[\d.,]+|[\d.,]+ ?[€$£]"  # 5 euro
    rf"|\d{{1,2}}[-/ ]({MESI})([-/ ]\d{{1,4}})?|({MESI})[-/ ]\d{{1,4}}"  # 12-gen, mar-24
    r"|vero|falso|true|false", re.I)
# Davanti a quel testo uno spazio di larghezza zero: non si vede, e il foglio di
# calcolo lo tiene com'e'.
INVISIBILE = "\u200b"


def campo_csv(x):
    """Un campo per Calc ed Excel: un numero (intero) com'e', un testo in
    vista, con un apostrofo davanti se comincerebbe come una formula (= + - @)
    e uno spazio di larghezza zero se sembrerebbe un numero o una data, fra
    virgolette se contiene ; o virgolette."""
    if isinstance(x, int):
        return str(x)
    x = in_vista(x)
    if x[:1] in ("=", "+", "-", "@"):
        x = "'" + x
    elif SEMBRA_UN_VALORE.fullmatch(x):
        x = INVISIBILE + x
    if any(c in x for c in ';"'):
        x = '"' + x.replace('"', '""') + '"'
    return x


def campo(x):
    """Un campo di risultati: un voto (float) come numero con la virgola, che
    Calc ed Excel in italiano leggono come numero; il resto come campo_csv."""
    if isinstance(x, float):
        return voti.testo(x)
    return campo_csv(x)


def file_csv(righe):
    """Le righe separate da ;, UTF-8 con BOM e a capo \r\n, come se li
    aspettano Calc ed Excel in italiano."""
    testo = "".join(";".join(campo(x) for x in riga) + "\r\n" for riga in righe)
    return "\ufeff".encode() + testo.encode("utf-8")


def voto_o_niente(v):
    return "" if v is None else float(v)


def csv(r):
    """risultati.csv: una riga per studente ed esercizio."""
    righe = [[r.righe_di, "esercizio", "compilato", "superati", "totale", "primo caso non superato", "voto"]]
    for s in r.studenti:
        for e in r.esercizi:
            c = r.cella(s, e)
            voto = voto_o_niente(r.voto_del_file(s, e))
            if c is None:
                righe.append([s, e, "manca", 0, r.totali[e], "", voto])
            else:
                righe.append([s, e, "si'" if c.compilato else "no", c.superati, c.totale,
                              c.primo_non_superato or "", voto])
    return file_csv(righe)


def csv_studenti(r):
    """risultati-studenti.csv: una riga per studente, una colonna per esercizio
    (i casi superati, "non compila" o "manca"), poi i totali e il voto."""
    codici = bool(r.codici)
    righe = [[r.righe_di] + (["numero in Moodle"] if codici else []) + list(r.esercizi)
             + ["casi superati", "casi", "esercizi con tutti i casi", "voto"]]
    for s in r.studenti:
        caselle = []
        for e in r.esercizi:
            c = r.cella(s, e)
            caselle.append("manca" if c is None else c.superati if c.compilato else "non compila")
        superati, casi = r.casi_superati(s)
        completi = sum(1 for e in r.esercizi if r.cella(s, e) is not None and r.cella(s, e).tutto_bene)
        righe.append([s] + ([r.codici.get(s, "")] if codici else []) + caselle
                     + [superati, casi, completi, voto_o_niente(r.voto(s))])
    return file_csv(righe)
