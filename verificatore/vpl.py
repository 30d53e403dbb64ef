"""Gli esercizi come attivita' VPL (Virtual Programming Lab, il plugin di
Moodle): per ogni esercizio una cartella da caricare cosi' com'e'.

    ./verifica --vpl DESTINAZIONE [NOME...]

In DESTINAZIONE/NOME/:
- vpl_evaluate.cases: i casi dell'esercizio (quelli di ./verifica) per la
  valutazione automatica;
- esegui_caso.sh: il file per l'esecuzione che ogni caso avvia al posto del
  programma; prepara i file di dati del caso, avvia il programma dello studente
  (./vpl_test), poi mostra i file che doveva scrivere e dice se non e'
  terminato con stato 0;
- consegna.html: la consegna, per la descrizione dell'attivita';
- LEGGIMI.txt: le impostazioni da scegliere.

VPL manda tutto l'ingresso in una volta, attraverso una pipe, e alla fine
confronta tutta l'uscita: i casi sono le sessioni di ./verifica con le domande
una dopo l'altra e senza le risposte (che non compaiono, non essendoci eco). Il
file dei casi e' scritto byte per byte nella codifica dei testi dei programmi
(Latin-1: la "\\xe8" di five_tries e' il byte 0xE8), perche' il valutatore
confronta i byte che il programma scrive.
"""

import os
import re
import sys
import textwrap

import modello
from modello import CODIFICA, casi_dell_esercizio

CASI_FILE = "vpl_evaluate.cases"
SCRIPT = "esegui_caso.sh"
FINE = b"FINE_TESTO"  # chiude i valori su piu' righe (Multiline end)
LIMITE = 2  # secondi per caso: i programmi finiscono in pochi millesimi
RAND_MAX = 2147483647  # quello della libreria C di Linux (glibc)
NUMERATE = 20  # righe di random_until_zero di cui si controlla il numero esatto


# --- espressioni regolari POSIX estese ---------------------------------------------

def letterale(testo):
    """L'espressione che vale proprio il testo (byte). I caratteri speciali vanno
    fra parentesi quadre: cosi' non c'e' una barra rovesciata che qualcuno possa
    leggere come \\n (solo ^ non ha altro modo)."""
    fuori = []
    for b in testo:
        x = bytes([b])
        if x in b".[]()*+?{}|$\\":  # fra parentesi quadre anche la barra rovesciata e' se stessa
            fuori.append(b"[]]" if x == b"]" else b"[" + x + b"]")
        elif x == b"^":
            fuori.append(b"\\^")
        else:
            fuori.append(x)
    return b"".join(fuori)


def _stesse_cifre(a, b):
    """Le alternative per i numeri da a a b, stringhe di cifre lunghe uguali."""
    if a == b:
        return [a]
    if len(a) == 1:
        return [f"[{a}-{b}]"]
    if a[0] == b[0]:
        return [a[0] + x for x in _stesse_cifre(a[1:], b[1:])]
    k = len(a) - 1
    pieno = f"[0-9]{{{k}}}" if k > 1 else "[0-9]"
    if a[1:] == "0" * k and b[1:] == "9" * k:
        return [f"[{a[0]}-{b[0]}]{pieno}"]
    parti, basso, alto = [], int(a[0]), int(b[0])
    if a[1:] == "0" * k:
        basso -= 1
    else:
        parti += [a[0] + x for x in _stesse_cifre(a[1:], "9" * k)]
    if b[1:] == "9" * k:
        alto += 1
    if basso + 1 <= alto - 1:
        cifre = str(basso + 1) if basso + 1 == alto - 1 else f"[{basso + 1}-{alto - 1}]"
        parti.append(cifre + pieno)
    if b[1:] != "9" * k:
        parti += [b[0] + x for x in _stesse_cifre("0" * k, b[1:])]
    return parti


def intervallo(minimo, massimo):
    """L'espressione dei numeri da minimo a massimo (interi non negativi),
    scritti come li scrive printf: senza zeri davanti."""
    parti, piene = [], []  # piene: le lunghezze (oltre una cifra) di cui ci sono tutti i numeri
    for cifre in range(len(str(minimo)), len(str(massimo)) + 1):
        a = max(minimo, 10 ** (cifre - 1) if cifre > 1 else 0)
        b = min(massimo, 10 ** cifre - 1)
        if cifre > 1 and a == 10 ** (cifre - 1) and b == 10 ** cifre - 1:
            piene.append(cifre)
        elif a <= b:
            parti += _stesse_cifre(str(a), str(b))
    if piene:  # consecutive: [1-9][0-9]{da,a}
        da, a = piene[0] - 1, piene[-1] - 1
        ripeti = "" if da == a == 1 else f"{{{da}}}" if da == a else f"{{{da},{a}}}"
        parti.insert(1 if minimo < 10 else 0, "[1-9][0-9]" + ripeti)
    return ("(" + "|".join(parti) + ")").encode()


# --- i casi --------------------------------------------------------------------

def testo_atteso(c):
    """Tutto quello che il programma deve scrivere (le domande, senza le risposte)."""
    return b"".join(t for t, _ in c.passi)


def ingresso(c):
    return b"".join(r for _, r in c.passi if r is not None) + c.ingresso_finale


def fino_a_capo_facoltativo(espressione):
    """Come per il testo esatto, un a capo in piu' in fondo all'uscita va bene."""
    return b"^" + espressione + b"(\n)?$"


# Dove l'orologio fa il seme il valutatore non puo' fermarlo: la parte che
# dipende solo da un seme fisso resta testo esatto, quella col seme
# dell'orologio si controlla nella forma (quanti numeri, in quale intervallo).
VALORE = re.compile(rb"([^\d\s]+)(\d+)")  # una riga come x=123


def forma_seed_demo(casi):
    """Esempi 1 e 2 (seme fisso) esatti; esempio 3 due numeri di rand(), da 0 a
    RAND_MAX; esempio 4 tre numeri da 1 a 10."""
    forme = set()
    for c in casi:
        esempio, quanti, pezzi = 0, {3: 0, 4: 0}, []
        for riga in testo_atteso(c).split(b"\n"):
            m = VALORE.fullmatch(riga)
            if riga and not m:  # un'intestazione
                esempio += 1
            if m and esempio in (3, 4):
                quanti[esempio] += 1
                pezzi.append(letterale(m.group(1)) + (intervallo(0, RAND_MAX) if esempio == 3
                                                      else intervallo(1, 10)))
            else:
                pezzi.append(letterale(riga))
        if esempio != 4 or quanti != {3: 2, 4: 3}:
            raise ValueError(f"seed_demo: la sessione non ha la forma nota: {testo_atteso(c)!r}")
        forme.add(b"\n".join(pezzi))
    if len(forme) != 1:
        raise ValueError("seed_demo: le sessioni differiscono anche dove il seme e' fisso")
    return (fino_a_capo_facoltativo(forme.pop()),
            "esempi 1 e 2 esatti, 3 e 4 nella forma (il seme viene dall'orologio)",
            "i numeri degli esempi 1 e 2 (seme fisso) si controllano esatti, quelli degli esempi "
            f"3 e 4 (seme dall'orologio) solo nella forma: due numeri da 0 a {RAND_MAX}, poi tre da 1 a 10")


def forma_random_until_zero(casi):
    """Righe numerate da 1 senza buchi (le prime NUMERATE proprio cosi', le altre
    un numero qualsiasi) con valori da 1 a 50, anche nessuna."""
    separatori = set()
    for c in casi:
        testo = testo_atteso(c)
        if not re.fullmatch(rb"(\n\d+\D+\d+)*", testo):
            raise ValueError(f"random_until_zero: la sessione non ha la forma nota: {testo!r}")
        separatori |= {s for _, s, _ in re.findall(rb"\n(\d+)(\D+)(\d+)", testo)}
    if len(separatori) != 1:
        raise ValueError(f"random_until_zero: separatori {separatori}")
    sep, valore = letterale(separatori.pop()), intervallo(1, 50)
    dentro = b"(\n[1-9][0-9]*" + sep + valore + b")*"
    for k in range(NUMERATE, 0, -1):
        dentro = b"(\n" + str(k).encode() + sep + valore + dentro + b")?"
    return (fino_a_capo_facoltativo(dentro),
            "elenco numerato di numeri da 1 a 50 (il seme viene dall'orologio)",
            "l'elenco si controlla solo nella forma: righe numerate da 1 senza buchi, "
            "valori da 1 a 50, anche nessuna riga")


FORME = {"seed_demo": forma_seed_demo, "random_until_zero": forma_random_until_zero}

# Dopo quale risposta il programma pulisce lo schermo. Attraverso una pipe una
# soluzione giusta non scrive nulla (system("cls") su Linux non c'e', "clear"
# senza TERM non scrive) oppure scrive sequenze di escape ("clear" con TERM,
# printf("\033[2J\033[H"), ESC c) o un salto pagina: li', e solo li', vanno
# bene tutti.
PULIZIA = {"guess_game": 1}
SEQUENZE_DI_PULIZIA = b"(\x1b[[][0-9;?]*[A-Za-z]|\x1bc|\x0c)*"


def con_pulizia(c, dopo_risposte):
    pezzi, risposte = [], 0
    for t, r in c.passi:
        pezzi.append(letterale(t))
        if r is not None:
            risposte += 1
            if risposte == dopo_risposte:
                pezzi.append(SEQUENZE_DI_PULIZIA)
    return fino_a_capo_facoltativo(b"".join(pezzi))


class CasoVpl:
    """Un caso del file dei casi: il nome, l'ingresso, l'uscita attesa ("testo"
    esatto o espressione regolare "re"), i file di dati da preparare e quelli
    che il programma deve lasciare."""

    def __init__(self, nome, ingresso, tipo, uscita, file=None, scritti=None):
        self.nome, self.ingresso, self.tipo, self.uscita = nome, ingresso, tipo, uscita
        self.file, self.scritti = file or {}, scritti or {}

    def chiave(self):
        return self.ingresso, self.tipo, self.uscita, sorted(self.file.items()), sorted(self.scritti.items())


INTESTAZIONE_FILE = b"\n--- il file %s ---\n"  # prima del contenuto di un file scritto


def casi_vpl(nome):
    """I casi VPL dell'esercizio e i casi lasciati fuori (nome, motivo)."""
    casi, fuori = [], []
    tutti = casi_dell_esercizio(nome)
    for c in tutti:
        if c.cartelle:
            fuori.append((c.nome, "al posto di un file di dati c'e' una cartella"))
    tutti = [c for c in tutti if not c.cartelle]
    if nome in FORME and tutti:
        espressione, titolo, _ = FORME[nome](tutti)
        return [CasoVpl(titolo, b"", "re", espressione)], fuori
    for c in tutti:
        if c.orologio is not None:
            raise ValueError(f"{nome}: un caso con l'orologio fermo, ma nessuna forma per VPL")
        atteso = testo_atteso(c)
        for file, contenuto in c.scritti.items():
            atteso += INTESTAZIONE_FILE % file.encode() + contenuto
        if nome in PULIZIA:
            if c.scritti:
                raise ValueError(f"{nome}: pulizia dello schermo e file scritti insieme")
            nuovo = CasoVpl(c.nome, ingresso(c), "re", con_pulizia(c, PULIZIA[nome]))
        else:
            nuovo = CasoVpl(c.nome, ingresso(c), "testo", atteso, c.file, c.scritti)
        if all(nuovo.chiave() != k.chiave() for k in casi):
            casi.append(nuovo)
    return casi, fuori


# --- i file dell'attivita' ------------------------------------------------------------

def file_dei_casi(nome, casi):
    """Il testo (byte) di vpl_evaluate.cases."""
    righe = [b"# I casi di " + nome.encode() + b" per la valutazione automatica di VPL, generati da",
             b"# ./verifica --vpl (non modificare a mano). Il file e' nella codifica dei testi dei",
             b"# programmi, un byte per carattere (Latin-1). Ogni caso avvia " + SCRIPT.encode() + b",",
             b"# che prepara i file di dati del caso e poi il programma dello studente.",
             b"# Output = \"...\" e' il testo esatto, Output = /.../ un'espressione regolare."]
    for k, c in enumerate(casi, 1):
        for valore in (c.ingresso, c.uscita, c.nome.encode(CODIFICA)):
            if FINE in valore:
                raise ValueError(f"{nome}: {FINE!r} compare nel caso {c.nome}")
        if b"\r" in c.ingresso + c.uscita or b"\n" in c.nome.encode(CODIFICA):
            raise ValueError(f"{nome}: un \\r nel testo o un a capo nel nome del caso {c.nome}")
        if c.ingresso[:1] in (b" ", b"\t"):
            raise ValueError(f"{nome}: l'ingresso del caso {c.nome} comincia con uno spazio")
        righe += [b"", b"Case = " + c.nome.encode(CODIFICA),
                  b"Time limit = %d" % LIMITE,
                  b"Program to run = /bin/sh",
                  b"Program arguments = " + SCRIPT.encode() + b" %d" % k,
                  b"Multiline end = " + FINE]
        if c.ingresso:
            righe.append(b"Input = " + c.ingresso + FINE)
        if c.tipo == "testo":
            righe.append(b'Output = "' + c.uscita + b'"' + FINE)
        else:
            righe.append(b"Output = /" + c.uscita + b"/" + FINE)
    return b"\n".join(righe) + b"\n"


def per_printf(contenuto):
    """Il formato di printf della shell che scrive proprio questi byte."""
    fuori = []
    for i, b in enumerate(contenuto):
        x = bytes([b])
        if x == b"\n":
            fuori.append(b"\\n")
        elif x == b"\t":
            fuori.append(b"\\t")
        elif x == b"\r":
            fuori.append(b"\\r")
        elif x == b"\\":
            fuori.append(b"\\\\")
        elif x == b"%":
            fuori.append(b"%%")
        elif 32 <= b < 127 and x != b"'" and not (i == 0 and x == b"-"):  # - in testa sembra un'opzione
            fuori.append(x)
        else:
            fuori.append(b"\\%03o" % b)
    return b"".join(fuori)


def compito(casi):
    """Che cosa fa esegui_caso.sh, in una frase."""
    fa = []
    if any(c.file for c in casi):
        fa.append("prepara i file di dati del caso (il suo numero e' il primo argomento)")
    fa.append("avvia il programma dello studente (./vpl_test)")
    if any(c.scritti for c in casi):
        fa.append("mostra i file che doveva scrivere")
    fa.append("dice se non e' terminato con stato 0")
    return ", ".join(fa[:-1]) + " e " + fa[-1]


def script(nome, casi):
    """Il testo (byte) di esegui_caso.sh."""
    nomi = sorted({f for c in casi for f in list(c.file) + list(c.scritti)})
    righe = [b"# Generato da ./verifica --vpl: non modificare a mano."]
    righe += [b"# " + r.encode() for r in textwrap.wrap(
        f"Un caso della valutazione automatica di {nome} (VPL): " + compito(casi)
        + ("; tutti i casi girano nella stessa cartella, e i file di un caso prima si cancellano"
           if nomi else "") + ".", 76)]
    for f in nomi:
        if not re.fullmatch(r"[A-Za-z0-9_.-]+", f):
            raise ValueError(f"{nome}: nome di file inatteso {f!r}")
    if nomi:
        righe.append(b"rm -f " + " ".join(nomi).encode())
    if any(c.file for c in casi):
        righe.append(b'case "$1" in')
        for k, c in enumerate(casi, 1):
            if c.file:
                comandi = [b"printf '" + per_printf(v) + b"' > " + f.encode() for f, v in c.file.items()]
                righe.append(b"  %d) " % k + b"; ".join(comandi) + b" ;;")
        righe.append(b"esac")
    righe += [b"./vpl_test", b"stato=$?"]
    for f in sorted({f for c in casi for f in c.scritti}):
        righe += [b"printf '" + per_printf(INTESTAZIONE_FILE % f.encode()) + b"'",
                  b"if [ -f " + f.encode() + b" ]; then cat " + f.encode() +
                  b"; else printf \"(il programma non l'ha scritto)\"; fi"]
    righe += [b"if [ $stato -gt 128 ]; then",
              b"  printf \"\\n*** Il programma si e' interrotto con il segnale %d\" $((stato - 128))",
              b"elif [ $stato -ne 0 ]; then",
              b"  printf \"\\n*** Il programma e' terminato con stato %d: main deve restituire 0\" $stato",
              b"fi"]
    return b"\n".join(righe) + b"\n"


def leggimi(nome, casi, fuori):
    """Il testo di LEGGIMI.txt: i file e le impostazioni dell'attivita'."""
    def capoverso(testo, rientro=""):
        unito = testo.replace("Output = ", "Output\0=\0")  # non va a capo a meta'
        return [r.replace("\0", " ") for r in
                textwrap.wrap(unito, 78, initial_indent=rientro, subsequent_indent=" " * len(rientro))]

    scritti = any(c.scritti for c in casi)
    righe = [f"{nome}: l'esercizio come attivita' VPL (Moodle)", "",
             "I file di questa cartella, generati da ./verifica --vpl:",
             "  consegna.html        la consegna, per la descrizione dell'attivita'",
             f"  {CASI_FILE}   {len(casi)} " + ("caso" if len(casi) == 1 else "casi")
             + " per la valutazione automatica",
             *textwrap.wrap(f"  {SCRIPT}       avviato da ogni caso: " + compito(casi), 78,
                            subsequent_indent=" " * 23),
             "", "Impostazioni dell'attivita' (fra parentesi le voci di VPL in inglese):"]
    passi = [
        "Descrizione (Description): nell'editor passa al codice HTML e incolla il contenuto di "
        "consegna.html.",
        f"File richiesti (Requested files): un file in C, per esempio {nome}.c; VPL riconosce il "
        "linguaggio C dall'estensione .c (.cpp per il C++).",
        "Opzioni di esecuzione (Execution options): Esegui (Run) e Valuta (Evaluate) si', "
        "Valutazione automatica (Automatic grade) si'.",
        f"File per l'esecuzione (Execution files): carica {CASI_FILE} e {SCRIPT} cosi' come sono, "
        "senza aprirli e salvarli nell'editor del browser (il file dei casi e' in Latin-1, un byte "
        f"per carattere, come i testi dei programmi). Fra i file da mantenere durante l'esecuzione "
        f"(Files to keep when running) segna {SCRIPT}.",
        f"Limiti (Resources limits): tempo massimo di esecuzione almeno {len(casi) * LIMITE + 30} "
        f"secondi ({LIMITE} per caso e la compilazione).",
        "Prova l'attivita' con una soluzione giusta: il voto deve essere il massimo.",
    ]
    for k, passo in enumerate(passi, 1):
        righe += capoverso(passo, f"{k}. ")
    righe += [""] + capoverso(
        "Ogni caso vale uguale: un caso non superato toglie una parte del voto massimo. VPL manda "
        "tutte le risposte in una volta e confronta tutta l'uscita alla fine: Output = \"...\" e' il "
        "testo esatto (un a capo in piu' in fondo va bene), Output = /.../ un'espressione regolare. "
        f"In fondo all'uscita {SCRIPT} aggiunge "
        + ("il contenuto dei file che il programma deve scrivere e " if scritti else "")
        + "una riga se il programma non termina con stato 0.")
    if nome in FORME:
        _, _, spiegazione = FORME[nome](casi_dell_esercizio(nome))
        righe += [""] + capoverso(
            f"Numeri casuali: VPL non puo' fermare l'orologio come fa ./verifica, quindi {spiegazione}. "
            "I numeri esatti sono quelli di rand() della libreria C di Linux (glibc): su un server di "
            "VPL con un'altra libreria non tornano.")
    if nome in PULIZIA:
        righe += [""] + capoverso(
            "La pulizia dello schermo: nel punto in cui il programma pulisce lo schermo vanno bene "
            "niente, sequenze di escape (ESC [ ... J, ESC c) e il salto pagina; per questo il file "
            "dei casi contiene anche i byte ESC e salto pagina.")
    if fuori:
        righe += ["", "Casi di ./verifica lasciati fuori:"] + [f"  {n}: {m}" for n, m in fuori]
    return ("\n".join(righe) + "\n").encode("ascii")


# --- la consegna in HTML --------------------------------------------------------------

def _html(testo):
    return testo.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def in_linea(testo):
    """Codice fra apici inversi, **grassetto** e *corsivo*; il resto si protegge."""
    fuori, i = [], 0
    codice = re.compile(r"(`+)(.+?)(?<!`)\1(?!`)", re.S)
    while i < len(testo):
        m = codice.search(testo, i)
        fine = m.start() if m else len(testo)
        pezzo = _html(testo[i:fine])
        pezzo = re.sub(r"\*\*(\S(?:.*?\S)?)\*\*", r"<strong>\1</strong>", pezzo, flags=re.S)
        pezzo = re.sub(r"(?<![\w*])\*(\S(?:[^*]*?\S)?)\*(?![\w*])", r"<em>\1</em>", pezzo, flags=re.S)
        fuori.append(pezzo)
        if not m:
            break
        dentro = m.group(2)
        if dentro.startswith(" ") and dentro.endswith(" ") and dentro.strip():
            dentro = dentro[1:-1]
        fuori.append("<code>" + _html(dentro) + "</code>")
        i = m.end()
    return "".join(fuori)


VOCE = re.compile(r"( {0,3})([-*+]|(\d+)\.) +(.*)")


def html(markdown):
    """La consegna (il Markdown che usano le consegne: titoli, paragrafi, elenchi,
    codice in linea e blocchi di codice) in HTML, senza i commenti."""
    righe = markdown.split("\n")
    fuori, i = [], 0
    while i < len(righe):
        riga = righe[i]
        recinto = re.match(r" {0,3}(`{3,})", riga)
        if recinto:
            chiusura = re.compile(r" {0,3}" + recinto.group(1) + r"`*\s*$")
            j = i + 1
            while j < len(righe) and not chiusura.match(righe[j]):
                j += 1
            fuori.append("<pre><code>" + _html("\n".join(righe[i + 1:j])) + "</code></pre>")
            i = j + 1
            continue
        if riga.lstrip().startswith("<!--"):
            while i < len(righe) and "-->" not in righe[i]:
                i += 1
            i += 1
            continue
        titolo = re.match(r" {0,3}(#{1,6}) +(.*?)(?: +#+)? *$", riga)
        if titolo:
            n = len(titolo.group(1))
            fuori.append(f"<h{n}>{in_linea(titolo.group(2))}</h{n}>")
            i += 1
            continue
        if not riga.strip():
            i += 1
            continue
        voce = VOCE.match(riga)
        if voce:
            numerato = voce.group(3) is not None
            voci = []
            while i < len(righe) and (m := VOCE.match(righe[i])) and (m.group(3) is not None) == numerato:
                testo = [m.group(4)]
                i += 1
                # le righe rientrate (o attaccate) continuano la voce
                while (i < len(righe) and righe[i].strip() and not VOCE.match(righe[i])
                       and not re.match(r" {0,3}(`{3,}|#{1,6} )", righe[i])):
                    testo.append(righe[i].strip())
                    i += 1
                voci.append("<li>" + in_linea("\n".join(testo)) + "</li>")
            if numerato:
                inizio = int(voce.group(3))
                apri = "<ol>" if inizio == 1 else f'<ol start="{inizio}">'
                fuori.append(apri + "\n" + "\n".join(voci) + "\n</ol>")
            else:
                fuori.append("<ul>\n" + "\n".join(voci) + "\n</ul>")
            continue
        paragrafo = []
        while (i < len(righe) and righe[i].strip() and not VOCE.match(righe[i])
               and not re.match(r" {0,3}(`{3,}|#{1,6} |<!--)", righe[i])):
            paragrafo.append(righe[i].strip())
            i += 1
        fuori.append("<p>" + in_linea("\n".join(paragrafo)) + "</p>")
    return "\n".join(fuori) + "\n"


def consegna_html(nome, cartella):
    with open(os.path.join(cartella, "consegna.md"), encoding="utf-8") as f:
        testo = html(f.read())
    if nome in FORME:
        _, _, spiegazione = FORME[nome](casi_dell_esercizio(nome))
        testo += ("<p><strong>Nella valutazione automatica</strong> l'orologio non si ferma: "
                  + _html(spiegazione) + ".</p>\n")
    return testo.encode("utf-8")


# --- il comando --------------------------------------------------------------------------

def esporta(nome, cartella, destinazione):
    """Scrive la cartella dell'attivita'; rende (quanti casi, casi lasciati fuori)."""
    casi, fuori = casi_vpl(nome)
    dove = os.path.join(destinazione, nome)
    os.makedirs(dove, exist_ok=True)
    for file, contenuto in ((CASI_FILE, file_dei_casi(nome, casi)), (SCRIPT, script(nome, casi)),
                            ("consegna.html", consegna_html(nome, cartella)),
                            ("LEGGIMI.txt", leggimi(nome, casi, fuori))):
        with open(os.path.join(dove, file), "wb") as f:
            f.write(contenuto)
    return len(casi), fuori


USO = ("Uso: ./verifica --vpl DESTINAZIONE [NOME...]\n"
       "  scrive in DESTINAZIONE una cartella per esercizio (tutti, se non se ne nominano)\n"
       "  con i file per un'attivita' VPL di Moodle: leggere il LEGGIMI.txt di ciascuna.")


def main(argomenti):
    if not argomenti or argomenti[0].startswith("-"):
        print(USO)
        return 0 if argomenti and argomenti[0] in ("-h", "--help", "--aiuto") else 2
    destinazione, nomi = argomenti[0], argomenti[1:]
    tutti = modello.esercizi()
    sconosciuti = [n for n in nomi if n not in tutti]
    if sconosciuti:
        print(f"Esercizio sconosciuto: {', '.join(sconosciuti)}\n\n{USO}")
        return 2
    if os.path.exists(destinazione) and not os.path.isdir(destinazione):
        print(f"{destinazione} non e' una cartella.")
        return 2
    for nome in nomi or list(tutti):
        quanti, fuori = esporta(nome, tutti[nome], destinazione)
        print(f"  {nome}: {quanti} " + ("caso" if quanti == 1 else "casi")
              + (f" ({len(fuori)} lasciati fuori)" if fuori else "")
              + f" -> {os.path.join(destinazione, nome)}")
    print("Per ogni attivita' le impostazioni sono nel LEGGIMI.txt della sua cartella.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
