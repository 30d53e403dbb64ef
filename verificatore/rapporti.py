"""I risultati di una classe (studenti per esercizi) in tre forme: la griglia
per il terminale, risultati.csv per un foglio di calcolo e risultati.html, una
pagina sola da aprire nel browser o da stampare.

Si parte da dati semplici (Risultati, Cella, CasoProvato), gia' ottenuti dalla
verifica: qui si scrive e basta. Le righe dei rapporti sono quelle che il
terminale mostra; i nomi (cartelle e file degli studenti) arrivano come sono e
qui si mettono in vista: nessun carattere di controllo arriva al terminale, al
foglio di calcolo o alla pagina.
"""

import html
import os
import re
import tempfile
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Tuple

CSV = "risultati.csv"
HTML = "risultati.html"


@dataclass
class CasoProvato:
    nome: str
    superato: bool
    righe: List[str] = field(default_factory=list)  # come al terminale sotto il verdetto, note comprese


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

    def cella(self, studente, esercizio):
        return self.celle.get((studente, esercizio))

    @property
    def tutto_bene(self):
        return all(self.cella(s, e) is not None and self.cella(s, e).tutto_bene
                   for s in self.studenti for e in self.esercizi)


def in_vista(testo, tabulazioni=False):
    """Il testo con ogni carattere che non si vede scritto come \\n, \\t,
    \\x1b, \\u202e...; i byte che non erano UTF-8 (nei nomi dei file) come
    \\xNN. Con tabulazioni=True le tabulazioni restano (i messaggi del
    compilatore). Su un testo gia' in vista non cambia nulla."""
    fuori = []
    for c in testo:
        if c.isprintable() or (tabulazioni and c == "\t"):
            fuori.append(c)
        elif c == "\n":
            fuori.append("\\n")
        elif c == "\t":
            fuori.append("\\t")
        elif c == "\r":
            fuori.append("\\r")
        elif 0xDC80 <= ord(c) <= 0xDCFF:  # un byte non UTF-8 di un nome di file
            fuori.append(f"\\x{ord(c) - 0xDC00:02x}")
        elif ord(c) < 256:
            fuori.append(f"\\x{ord(c):02x}")
        else:
            fuori.append(f"\\u{ord(c):04x}")
    return "".join(fuori)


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
    """Il contenuto di una casella della griglia al terminale."""
    s = stato(cella)
    if s == "manca":
        return "manca"
    if s == "non-compila":
        return "non compila"
    return f"{cella.superati} su {cella.totale}"


# --- la griglia al terminale ---------------------------------------------------

def griglia(r, larghezza=None):
    """Le righe della griglia. Se con i nomi degli esercizi in testa e' piu'
    larga di `larghezza` (il terminale), le colonne sono numerate e i nomi
    vanno in una legenda sotto."""
    studenti = [in_vista(s) for s in r.studenti]
    caselle = [[breve(r.cella(s, e)) for e in r.esercizi] for s in r.studenti]

    def tabella(testate):
        prima = [r.righe_di.capitalize()] + testate
        righe = [prima] + [[s] + c for s, c in zip(studenti, caselle)]
        larghezze = [max(len(x[k]) for x in righe) for k in range(len(prima))]
        return ["  ".join(x.ljust(n) for x, n in zip(riga, larghezze)).rstrip() for riga in righe]

    righe = tabella(list(r.esercizi))
    if larghezza is not None and max(len(x) for x in righe) > larghezza:
        righe = tabella([str(k) for k in range(1, len(r.esercizi) + 1)])
        righe.append("Esercizi: " + ", ".join(f"{k} {e}" for k, e in enumerate(r.esercizi, 1)))
    if r.ignorati:
        righe.append("Non verificati:")
        righe += [f"  {in_vista(p)}: {in_vista(m)}" for p, m in r.ignorati]
    return righe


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


def csv(r):
    """risultati.csv: una riga per studente ed esercizio, separata da ;, UTF-8
    con BOM e a capo \\r\\n, come se li aspettano Calc ed Excel in italiano."""
    righe = [[r.righe_di, "esercizio", "compilato", "superati", "totale", "primo caso non superato"]]
    for s in r.studenti:
        for e in r.esercizi:
            c = r.cella(s, e)
            if c is None:
                righe.append([s, e, "manca", 0, r.totali[e], ""])
            else:
                righe.append([s, e, "si'" if c.compilato else "no", c.superati, c.totale,
                              c.primo_non_superato or ""])
    testo = "".join(";".join(campo_csv(x) for x in riga) + "\r\n" for riga in righe)
    return "\ufeff".encode() + testo.encode("utf-8")


# --- risultati.html ----------------------------------------------------------------

STILE = """
:root { --tutti: #d3ecd9; --tutti-t: #0f5132; --alcuni: #fff1c2; --alcuni-t: #5c4400;
        --nessuno: #f8d4d8; --nessuno-t: #842029; --manca: #e6e8eb; --manca-t: #3d434a; }
body { font-family: system-ui, sans-serif; margin: 1.5rem; color: #1b1b1b; line-height: 1.4; }
h1 { font-size: 1.4rem; margin: 0 0 .3rem; }
h2 { font-size: 1.15rem; margin: 0 0 .4rem; }
.riassunto, .aiuto { margin: .2rem 0 .8rem; }
table.griglia { border-collapse: collapse; margin: .5rem 0; }
.griglia caption { text-align: left; font-weight: bold; padding-bottom: .3rem; }
.griglia th, .griglia td { border: 1px solid #8a8f96; padding: .25rem .5rem; text-align: left; vertical-align: top; }
.griglia thead th { background: #f1f3f5; overflow-wrap: anywhere; }
.griglia tbody th { font-weight: normal; overflow-wrap: anywhere; }
.griglia td a { display: block; color: inherit; text-decoration: none; }
.griglia td a:hover, .griglia td a:focus { text-decoration: underline; outline: 2px solid #1b1b1b; }
.tutti { background: var(--tutti); color: var(--tutti-t); }
.alcuni { background: var(--alcuni); color: var(--alcuni-t); }
.nessuno, .non-compila { background: var(--nessuno); color: var(--nessuno-t); }
.manca { background: var(--manca); color: var(--manca-t); font-style: italic; }
.parola { font-weight: bold; }
.griglia .numeri { display: block; }
ul.legenda { list-style: none; padding: 0; margin: .4rem 0 1rem; }
ul.legenda li { margin: .15rem 0; }
ul.legenda span { display: inline-block; min-width: 9.5rem; padding: 0 .4rem; border: 1px solid #8a8f96; }
.rapporto { border-top: 2px solid #1b1b1b; margin-top: 1.2rem; padding-top: .6rem; }
.caso { margin: .5rem 0; }
.verdetto { margin: 0; font-family: ui-monospace, monospace; white-space: pre; }
.verdetto.no { color: var(--nessuno-t); font-weight: bold; }
pre { font-family: ui-monospace, monospace; font-size: .85rem; margin: .2rem 0 .2rem 1.5rem;
      padding: .3rem .5rem; background: #f6f7f8; border-left: 3px solid #c4c8cd; overflow-x: auto; }
pre .prosa { white-space: pre-wrap; overflow-wrap: anywhere; }
a.su { font-size: .9rem; }
@media screen {
  .rapporto { display: none; }
  .rapporto:target { display: block; }
}
@media print {
  @page { size: A4; margin: 12mm; }
  body { margin: 0; font-size: 9pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  .aiuto, a.su { display: none; }
  table.griglia { width: 100%; }
  .griglia th, .griglia td { padding: 1mm 1.5mm; }
  .rapporti { break-before: page; }
  .rapporto { display: block; margin-top: 5mm; }
  .rapporto h2 { break-after: avoid; }
  .caso, .compilazione { break-inside: avoid; }
  pre { font-size: 7.5pt; white-space: pre-wrap; overflow-wrap: anywhere; overflow: visible; }
}
"""

PAROLE = {"tutti": "tutti superati", "alcuni": "superati", "nessuno": "nessuno superato",
          "non-compila": "non compila", "manca": "manca il file"}

LEGENDA = [("tutti", "tutti i casi superati"),
           ("alcuni", "alcuni casi superati, altri no"),
           ("nessuno", "nessun caso superato"),
           ("non-compila", "il file non si compila: nessun caso provato"),
           ("manca", "lo studente non ha il file dell'esercizio")]


def e(testo, tabulazioni=False):
    """Un testo venuto da fuori, in vista e sicuro dentro la pagina."""
    return html.escape(in_vista(testo, tabulazioni), quote=True)


def etichetta(cella):
    """Le parole di una casella: prima lo stato, poi i numeri."""
    s = stato(cella)
    if s in ("manca", "non-compila"):
        return PAROLE[s], ""
    return PAROLE[s], f"{cella.superati} su {cella.totale}"


# Le righe che sono frasi vanno a capo come un testo; le altre (il dialogo, la
# differenza con il segno ^ sotto, i messaggi del compilatore) restano intere,
# e sullo schermo il blocco scorre di lato. Sulla carta va a capo tutto.
PROSA = ("Suggerimento: ", "Nota: ", "Errore di compilazione: ", "Non posso provare ")


def blocco(righe, classe):
    return (f'<pre class="{classe}">'
            + "\n".join(f'<span class="prosa">{e(x, tabulazioni=True)}</span>' if x.startswith(PROSA)
                        else e(x, tabulazioni=True) for x in righe) + "</pre>")


def rapporto_html(r, i, j, studente, esercizio, cella):
    parti = [f'<section class="rapporto" id="r{i}-{j}" aria-labelledby="t{i}-{j}">',
             f'<h2 id="t{i}-{j}">{e(studente)} &middot; {html.escape(esercizio)}</h2>',
             f'<p>File {e(cella.file)}: <span class="parola">{" ".join(etichetta(cella)).strip()}</span>.</p>']
    if cella.compilazione:
        parti.append(blocco(cella.compilazione, "compilazione"))
    for c in cella.casi:
        verdetto = "superato    " if c.superato else "NON SUPERATO"
        parti.append(f'<div class="caso"><p class="verdetto{"" if c.superato else " no"}">'
                     f'{verdetto}  {e(c.nome)}</p>')
        if c.righe:
            parti.append(blocco(c.righe, "righe"))
        parti.append("</div>")
    parti.append('<p><a class="su" href="#griglia">Torna alla griglia</a></p></section>')
    return "\n".join(parti)


def pagina(r):
    """risultati.html: la griglia colorata e scritta a parole, la legenda, e il
    rapporto di ogni casella, che si apre con un clic (senza script: :target)
    e nella stampa compare tutto. Nessuna risorsa esterna: lo stile e' qui, e
    la Content-Security-Policy vieta al browser di caricare qualunque altra cosa."""
    n_file = len(r.celle)
    if r.righe_di == "studente":
        quanti = (f"{len(r.studenti)} {'studente' if len(r.studenti) == 1 else 'studenti'}, "
                  f"{len(r.esercizi)} {'esercizio' if len(r.esercizi) == 1 else 'esercizi'}, "
                  f"{n_file} file verificati")
    else:
        quanti = f"{n_file} file verificati sui casi di {html.escape(r.esercizi[0])}"
    testa = "".join(f'<th scope="col">{html.escape(x)}</th>' for x in r.esercizi)
    righe, rapporti = [], []
    for i, s in enumerate(r.studenti):
        caselle = []
        for j, x in enumerate(r.esercizi):
            c = r.cella(s, x)
            stato_, (parola, numeri) = stato(c), etichetta(c)
            testo = f'<span class="parola">{parola}</span>' + (f' <span class="numeri">{numeri}</span>' if numeri else "")
            if c is None:
                caselle.append(f'<td class="{stato_}">{testo}</td>')
            else:
                descrizione = f"{e(s)}, {html.escape(x)}: {parola} {numeri}".strip()
                caselle.append(f'<td class="{stato_}"><a href="#r{i}-{j}" '
                               f'aria-label="{descrizione}; apri il rapporto">{testo}</a></td>')
                rapporti.append(rapporto_html(r, i, j, s, x, c))
        righe.append(f'<tr><th scope="row">{e(s)}</th>{"".join(caselle)}</tr>')
    legenda = "".join(f'<li><span class="{k}">{PAROLE[k]}</span> {spiegazione}</li>'
                      for k, spiegazione in LEGENDA)
    ignorati = ""
    if r.ignorati:
        ignorati = ("<h2>Non verificati</h2><ul class=\"ignorati\">"
                    + "".join(f"<li>{e(p)}: {e(m)}</li>" for p, m in r.ignorati) + "</ul>")
    return f"""<!DOCTYPE html>
<html lang="it">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Risultati: {e(r.titolo)}</title>
<style>{STILE}</style>
</head>
<body>
<h1>Risultati della verifica: {e(r.titolo)}</h1>
<p class="riassunto">{quanti}.</p>
<p class="aiuto">Un clic su una casella apre il rapporto di quel file, caso per caso, come lo \
mostra ./verifica al terminale (· spazio, \\n a capo, \\t tabulazione).</p>
<table class="griglia" id="griglia">
<caption>Casi superati per {r.righe_di} ed esercizio</caption>
<thead><tr><th scope="col">{r.righe_di.capitalize()}</th>{testa}</tr></thead>
<tbody>
{chr(10).join(righe)}
</tbody>
</table>
<ul class="legenda">{legenda}</ul>
{ignorati}
<div class="rapporti">
{chr(10).join(rapporti)}
</div>
</body>
</html>
"""


# --- dove vanno --------------------------------------------------------------------

def dentro(cartella, altra):
    """Vero se `cartella` e' `altra` o sta dentro di essa (collegamenti risolti)."""
    a, b = os.path.realpath(cartella), os.path.realpath(altra)
    return os.path.commonpath([a, b]) == b


def scrivi_rapporti(r, cartella):
    """Scrive risultati.csv e risultati.html in `cartella` (creata se manca;
    None o "": quella corrente); ognuno compare intero o non cambia. Rende i
    due percorsi."""
    cartella = cartella or ""
    os.makedirs(cartella or ".", exist_ok=True)
    maschera = os.umask(0)  # i permessi di un file nuovo qualsiasi
    os.umask(maschera)
    scritti = []
    for nome, contenuto in ((CSV, csv(r)), (HTML, pagina(r).encode("utf-8"))):
        percorso = os.path.join(cartella, nome)
        fd, provvisorio = tempfile.mkstemp(dir=cartella or ".", prefix="." + nome)
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(contenuto)
            os.chmod(provvisorio, 0o666 & ~maschera)
            os.replace(provvisorio, percorso)
        except BaseException:
            os.unlink(provvisorio)
            raise
        scritti.append(percorso)
    return scritti
