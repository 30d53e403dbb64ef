"""Gli esercizi come attivita' VPL (Virtual Programming Lab, il plugin di
Moodle): per ogni esercizio una cartella da caricare cosi' com'e'.

    ./verifica --vpl DESTINAZIONE [NOME...]

In DESTINAZIONE/NOME/:
- vpl_evaluate.cases: i casi dell'esercizio (quelli di ./verifica) per la
  valutazione automatica;
- esegui_caso.sh: il file per l'esecuzione che ogni caso avvia al posto del
  programma; prepara i file di dati del caso, avvia il programma dello studente
  (./vpl_test) con il suo standard error a parte, poi mostra i file che doveva
  scrivere, dice se non e' terminato con stato 0 e mostra lo standard error;
- consegna.html: la consegna, per la descrizione dell'attivita';
- LEGGIMI.txt: le impostazioni da scegliere.

Il valutatore di VPL (GIOTES) fa girare ogni caso in uno pseudo-terminale
senza eco: manda le risposte una riga dopo l'altra senza aspettare le domande,
poi la fine dell'input, e alla fine confronta tutta l'uscita. I casi sono
quindi le sessioni di ./verifica con le domande una dopo l'altra e senza le
risposte. Il file dei casi e' scritto byte per byte nella codifica dei testi
dei programmi (Latin-1: la "\\xe8" di five_tries e' il byte 0xE8), perche' il
valutatore confronta i byte che il programma scrive.
"""

import os
import re
import sys
import textwrap

import modello
from modello import CODIFICA, casi_dell_esercizio

CASI_FILE = "vpl_evaluate.cases"
SCRIPT = "esegui_caso.sh"
ERRORI = "vpl_stderr.txt"  # dove esegui_caso.sh tiene lo standard error del programma
FINE = b"FINE_TESTO"  # chiude i valori su piu' righe (Multiline end)
LIMITE = 2  # secondi per caso: i programmi finiscono in pochi millesimi
# Finito il programma, il valutatore legge una volta sola quello che resta
# dell'uscita: oltre una lettura (qualche KB) la fine si puo' perdere.
MASSIMA_USCITA = 4096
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
    return (forme.pop(),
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
    return (dentro,
            "elenco numerato di numeri da 1 a 50 (il seme viene dall'orologio)",
            "l'elenco si controlla solo nella forma: righe numerate da 1 senza buchi, "
            "valori da 1 a 50, anche nessuna riga")


FORME = {"seed_demo": forma_seed_demo, "random_until_zero": forma_random_until_zero}

# Dopo quale risposta il programma pulisce lo schermo. Una soluzione giusta li'
# non scrive nulla (system("cls") su Linux non c'e', e il suo errore va sullo
# standard error) oppure scrive sequenze di escape (system("clear"),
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
    return b"".join(pezzi)


class CasoVpl:
    """Un caso del file dei casi: il nome, l'ingresso, l'uscita attesa (il testo
    esatto, o None dove conta solo la forma) e l'espressione regolare che
    l'accetta (con la pulizia dello schermo, o la forma), i file di dati da
    preparare e quelli che il programma deve lasciare; origini: i casi di
    ./verifica che rappresenta, spiegazione: che cosa si controlla, dove conta
    solo la forma."""

    def __init__(self, nome, ingresso, testo, espressione, file=None, scritti=None, origini=(),
                 spiegazione=None, stato_qualsiasi=False):
        self.nome, self.ingresso, self.testo, self.espressione = nome, ingresso, testo, espressione
        self.file, self.scritti = file or {}, scritti or {}
        self.origini, self.spiegazione = list(origini), spiegazione
        self.stato_qualsiasi = stato_qualsiasi  # lo stato di uscita non conta

    def chiave(self):
        return (self.ingresso, self.testo, self.espressione, sorted(self.file.items()),
                sorted(self.scritti.items()), self.stato_qualsiasi)


INTESTAZIONE_FILE = b"\n--- il file %s ---\n"  # prima del contenuto di un file scritto
INTESTAZIONE_ERRORI = b"\n--- scritto sullo standard error (non si confronta) ---\n"


def uscita_attesa(c):
    """L'uscita di esegui_caso.sh per un programma giusto: il testo, poi i file scritti."""
    atteso = testo_atteso(c)
    for file, contenuto in c.scritti.items():
        atteso += INTESTAZIONE_FILE % file.encode() + contenuto
    return atteso


def casi_vpl(nome):
    """I casi VPL dell'esercizio e i casi lasciati fuori (nome, motivo)."""
    casi, fuori, tutti = [], [], []
    for c in casi_dell_esercizio(nome):
        if c.cartelle:
            fuori.append((c.nome, "al posto di un file di dati c'e' una cartella"))
        elif (lunga := len(uscita_attesa(c))) > MASSIMA_USCITA:
            fuori.append((c.nome, f"l'uscita attesa e' di {lunga} byte: finito il programma, "
                                  "il valutatore di VPL legge una volta sola quello che resta, e oltre "
                                  f"{MASSIMA_USCITA} byte la fine si puo' perdere"))
        else:
            tutti.append(c)
    if nome in FORME and tutti:
        espressione, titolo, spiegazione = FORME[nome](tutti)
        return [CasoVpl(titolo, b"", None, espressione, origini=[c.nome for c in tutti],
                        spiegazione=spiegazione)], fuori
    for c in tutti:
        if c.orologio is not None:
            raise ValueError(f"{nome}: un caso con l'orologio fermo, ma nessuna forma per VPL")
        atteso = uscita_attesa(c)
        if nome in PULIZIA:
            if c.scritti:
                raise ValueError(f"{nome}: pulizia dello schermo e file scritti insieme")
            espressione = con_pulizia(c, PULIZIA[nome])
        else:
            espressione = letterale(atteso)
        nuovo = CasoVpl(c.nome, ingresso(c), atteso, espressione, c.file, c.scritti, [c.nome],
                        stato_qualsiasi=c.stato_qualsiasi)
        uguale = next((k for k in casi if k.chiave() == nuovo.chiave()), None)
        if uguale:
            uguale.origini.append(c.nome)
        else:
            casi.append(nuovo)
    return casi, fuori


# --- i file dell'attivita' ------------------------------------------------------------

def valore(istruzione, testo):
    """Un'istruzione con un valore anche su piu' righe, chiuso da FINE. Ogni valore
    ha il suo Multiline end: il valutatore lo tiene solo fino al blocco che
    chiude. Il valore comincia subito dopo l'uguale: su piu' righe il valutatore
    toglie uno spazio davanti, su una riga sola no."""
    return [b"Multiline end = " + FINE, istruzione + b" =" + testo + FINE]


def in_una_riga(contenuto):
    """Un file di dati in una riga, con i caratteri invisibili scritti come in C
    (\\n, \\r, \\t, \\xNN): solo ASCII, come ogni messaggio del file dei casi."""
    speciali = {ord("\n"): b"\\n", ord("\r"): b"\\r", ord("\t"): b"\\t", ord("\\"): b"\\\\"}
    return b"".join(speciali.get(x) or (bytes([x]) if 32 <= x < 127 else b"\\x%02x" % x) for x in contenuto)


IN_VISTA = b"in una riga, con spazi, a capo e tabulazioni in vista:"


def ricevuto(risposte, file):
    """Le righe di un messaggio per lo studente su quello che il programma ha avuto."""
    righe = []
    if risposte:
        righe += [b"Le risposte date al programma, una per riga (poi l'input finisce):", b"<<<input>>>"]
    for f, contenuto in sorted(file.items()):
        righe += [b"Il file " + f.encode() + b" all'avvio, " + IN_VISTA.replace(b"spazi, ", b""),
                  b">" + in_una_riga(contenuto) if contenuto else b">(vuoto)"]
    return righe


def messaggio_uscita(risposte, file, spiegazione):
    """Che cosa vede lo studente quando l'uscita non e' quella attesa."""
    if spiegazione is None:
        # quella del programma per ultima: se e' lunghissima, il valutatore taglia la fine del messaggio
        return b"\n".join([b"L'uscita del programma non e' quella attesa.", *ricevuto(risposte, file),
                           b"L'uscita attesa:", b"<<<expected_output>>>",
                           b"Le due uscite " + IN_VISTA,
                           b">attesa:    <<<expected_output_inline>>>",
                           b">programma: <<<program_output_inline>>>",
                           b"L'uscita del programma:", b"<<<program_output>>>"])
    return b"\n".join([b"L'uscita del programma non ha la forma attesa: " + spiegazione.encode() + b".",
                       *ricevuto(risposte, file), b"L'uscita del programma " + IN_VISTA,
                       b">programma: <<<program_output_inline>>>", b"La stessa, riga per riga:",
                       b"<<<program_output>>>"])


def messaggio_tempo(risposte, file):
    """Che cosa vede lo studente quando il programma non finisce in tempo."""
    return b"\n".join([b"Il programma non e' terminato entro <<<time_limit>>> secondi: un ciclo che non "
                       b"finisce, o che chiede ancora una risposta quando l'input e' finito?",
                       *ricevuto(risposte, file),
                       b"L'uscita del programma fin li':", b"<<<program_output>>>"])


def intera(espressione):
    """L'espressione per tutta l'uscita: un a capo in piu' in fondo va bene, come
    per il testo esatto, e dopo puo' venire lo standard error del programma, che
    esegui_caso.sh mostra in fondo."""
    return b"^" + espressione + b"(\n)?(" + letterale(INTESTAZIONE_ERRORI) + b".*)?$"


def file_dei_casi(nome, casi):
    """Il testo (byte) di vpl_evaluate.cases. Il valutatore legge come istruzione
    ogni riga con un uguale, anche un commento: i commenti qui non ne hanno."""
    righe = [b"# I casi di " + nome.encode() + b" per la valutazione automatica di VPL, generati da",
             b"# ./verifica --vpl: non modificare a mano. Il file e' nella codifica dei testi dei",
             b"# programmi, un byte per carattere (Latin-1). Ogni caso avvia " + SCRIPT.encode() + b",",
             b"# che prepara i file di dati del caso e poi il programma dello studente. Ogni",
             b"# Output fra virgolette e' il testo esatto, fra barre un'espressione regolare.",
             b"# Le istruzioni prima del primo caso valgono per tutti i casi.", b""]
    risposte = any(c.ingresso for c in casi)
    righe += valore(b"Fail output message", messaggio_uscita(risposte, {}, None))
    righe += valore(b"Timeout message", messaggio_tempo(risposte, {}))
    righe += valore(b"Final report message",
                    b"-Riepilogo\n>Casi provati: <<<num_tests_run>>>, superati: <<<num_tests_passed>>>")
    righe += [b"Case title format = Caso <<<case_id>>>: <<<case_title>>>",
              b"Program to run = /bin/sh",
              b"Time limit = %d" % LIMITE]
    for k, c in enumerate(casi, 1):
        uscite = [b"/" + intera(c.espressione) + b"/"]
        if c.testo is not None:
            uscite.insert(0, b'"' + c.testo + b'"')  # il primo e' quello che vede lo studente
        for v in (c.ingresso, *uscite, c.nome.encode(CODIFICA), *c.file.values()):
            if FINE in v:
                raise ValueError(f"{nome}: {FINE!r} compare nel caso {c.nome}")
        if b"\r" in c.ingresso + b"".join(uscite) or b"\n" in c.nome.encode(CODIFICA):
            raise ValueError(f"{nome}: un \\r nel testo o un a capo nel nome del caso {c.nome}")
        if c.ingresso[:1] in (b" ", b"\t") or (c.ingresso and (c.ingresso[-1:] != b"\n" or c.ingresso == b"\n")):
            raise ValueError(f"{nome}: l'ingresso del caso {c.nome} comincia con uno spazio, non finisce "
                             "con un a capo o e' una riga vuota e basta")
        # il valutatore legge \n, \t, \r e \\ di un'espressione come in C, prima di usarla
        if re.search(rb"\\[ntr\\]", c.espressione):
            raise ValueError(f"{nome}: una barra rovesciata che il valutatore cambierebbe nel caso {c.nome}")
        righe += [b"", b"Case = " + c.nome.encode(CODIFICA), b"Program arguments = " + SCRIPT.encode() + b" %d" % k]
        if c.ingresso:  # l'a capo finale lo aggiunge il valutatore
            righe += valore(b"Input", c.ingresso[:-1])
        for u in uscite:
            righe += valore(b"Output", u)
        for istruzione, messaggio, predefinito in (
                (b"Fail output message", messaggio_uscita(bool(c.ingresso), c.file, c.spiegazione),
                 messaggio_uscita(risposte, {}, None)),
                (b"Timeout message", messaggio_tempo(bool(c.ingresso), c.file), messaggio_tempo(risposte, {}))):
            if messaggio != predefinito:
                righe += valore(istruzione, messaggio)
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
    fa.append("avvia il programma dello studente (./vpl_test) con il suo standard error a parte")
    if any(c.scritti for c in casi):
        fa.append("mostra i file che doveva scrivere")
    fa.append("dice se non e' terminato con stato 0")
    fa.append("mostra quello che ha scritto sullo standard error")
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
    # Come in un terminale: TERM (system("clear") senza TERM scrive un errore);
    # lo standard error (anche "cls: not found" di system("cls")) non si
    # confronta: si mostra in fondo.
    righe += [b'TERM="${TERM:-xterm}" ./vpl_test 2>' + ERRORI.encode(), b"stato=$?"]
    for f in sorted({f for c in casi for f in c.scritti}):
        righe += [b"printf '" + per_printf(INTESTAZIONE_FILE % f.encode()) + b"'",
                  b"if [ -f " + f.encode() + b" ]; then cat " + f.encode() +
                  b"; else printf \"(il programma non l'ha scritto)\"; fi"]
    qualsiasi = [b"%d" % k for k, c in enumerate(casi, 1) if c.stato_qualsiasi]
    if qualsiasi:  # li' il programma riferisce un errore: un return 1 va bene
        righe.append(b'case "$1" in ' + b"|".join(qualsiasi) + b") [ $stato -gt 128 ] || stato=0 ;; esac")
    righe += [b"if [ $stato -gt 128 ]; then",
              b"  printf \"\\n*** Il programma si e' interrotto con il segnale %d\" $((stato - 128))",
              b"elif [ $stato -ne 0 ]; then",
              b"  printf \"\\n*** Il programma e' terminato con stato %d: main deve restituire 0\" $stato",
              b"fi",
              b"if [ -s " + ERRORI.encode() + b" ]; then",
              b"  printf '" + per_printf(INTESTAZIONE_ERRORI) + b"'",
              b"  cat " + ERRORI.encode(),
              b"fi",
              # Il valutatore di VPL legge l'uscita a intervalli mentre il caso gira
              # e una volta sola dopo la fine: quello che il terminale gli passa in
              # ritardo andrebbe perso (e un caso sbagliato, a volte, superato).
              b"sleep 0.1"]
    return b"\n".join(righe) + b"\n"


def leggimi(nome, casi, fuori):
    """Il testo di LEGGIMI.txt: i file e le impostazioni dell'attivita'."""
    def capoverso(testo, rientro="", altre=None):
        return textwrap.wrap(testo, 78, initial_indent=rientro,
                             subsequent_indent=" " * len(rientro) if altre is None else altre)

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
        f"secondi ({LIMITE} per caso e la compilazione): se finisce prima dell'ultimo caso, il "
        "valutatore si ferma e il voto e' il minimo.",
        "Prova l'attivita' con una soluzione giusta: il voto deve essere il massimo.",
    ]
    for k, passo in enumerate(passi, 1):
        righe += capoverso(passo, f"{k}. ")
    righe += [""] + capoverso(
        "Ogni caso vale uguale: un caso non superato toglie una parte del voto massimo. Il valutatore "
        "di VPL (GIOTES) fa girare ogni caso in un terminale senza eco: manda le risposte una riga "
        "dopo l'altra, senza aspettare le domande, poi la fine dell'input, e alla fine confronta "
        "tutta l'uscita con quella attesa (un a capo in piu' in fondo va bene). Non vede quindi "
        "una domanda scritta dopo la lettura invece che prima, ne' un programma che alla fine "
        "aspetta un tasto (trova la fine dell'input).")
    righe += [""] + capoverso(
        f"{SCRIPT} da' al programma la variabile TERM di un terminale (xterm, se il server non la "
        "da'), come quando lo studente lo prova, e ne tiene da parte lo standard error: non si "
        "confronta, e compare in fondo all'uscita dopo la riga \"--- scritto sullo standard error "
        "(non si confronta) ---\" (per esempio \"cls: not found\" di system(\"cls\"), che su Linux "
        "non c'e'). Per questo ogni caso accetta anche l'uscita attesa seguita dallo standard "
        "error. Prima dello standard error "
        + SCRIPT + " aggiunge " + ("il contenuto dei file che il programma deve scrivere e " if scritti else "")
        + "una riga se il programma non termina con stato 0.")
    visto = [x for x, c in (("le risposte date al programma", any(c.ingresso for c in casi)),
                            ("i file di dati del caso", any(c.file for c in casi))) if c]
    visto.append("l'uscita attesa" if all(c.testo is not None for c in casi) else "che cosa si controlla")
    righe += [""] + capoverso(
        "A un caso non superato lo studente vede, in italiano, " + ", ".join(visto) + " e l'uscita del "
        "programma, anche in una riga con spazi, a capo e tabulazioni in vista.")
    if nome in FORME:
        _, _, spiegazione = FORME[nome](casi_dell_esercizio(nome))
        righe += [""] + capoverso(
            f"Numeri casuali: VPL non puo' fermare l'orologio come fa ./verifica, quindi {spiegazione}. "
            "I numeri esatti sono quelli di rand() della libreria C di Linux (glibc): su un server di "
            "VPL con un'altra libreria non tornano.")
    if nome in PULIZIA:
        righe += [""] + capoverso(
            "La pulizia dello schermo: nel punto in cui il programma pulisce lo schermo vanno bene "
            "niente (system(\"cls\") su Linux non scrive nulla sull'uscita), sequenze di escape (ESC "
            "[ ... J, ESC c, come quelle di system(\"clear\")) e il salto pagina; per questo il file "
            "dei casi contiene anche i byte ESC e salto pagina.")
    if fuori:
        righe += ["", "Casi di ./verifica lasciati fuori:"]
        for n, m in fuori:
            righe += capoverso(f"{n}: {m}", "  ", "    ")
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
