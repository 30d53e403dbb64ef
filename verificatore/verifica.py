#!/usr/bin/env python3
"""Verifica di una soluzione scritta da uno studente: la fa girare sui casi
dell'esercizio (quelli che la consegna descrive) come alla tastiera, e dice
quali supera.

    ./verifica                     come si usa e l'elenco degli esercizi
    ./verifica NOME                la consegna dell'esercizio
    ./verifica NOME FILE           FILE: sorgente .c o .cpp, oppure un eseguibile
    ./verifica NOME CARTELLA       ogni .c e .cpp della cartella, in una tabella
    ./verifica --vpl DEST [NOME...]  gli esercizi come attivita' VPL (vpl.py)
"""

import itertools
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

import modello
import terminale
from modello import CODIFICA, RADICE, casi_dell_esercizio

SORGENTI = (".c", ".cpp", ".cc", ".cxx")
TEMPO_COMPILAZIONE = 120


def esercizi():
    """{nome: cartella} degli esercizi, in ordine di cartella."""
    return modello.esercizi()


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
        return (f"Manca il compilatore {c}: serve per compilare {os.path.basename(file)}.\n"
                f"Su Debian o Ubuntu: sudo apt-get install {pacchetto}")
    return None


def compila(file, cartella, avvisi=True):
    """Compila il sorgente in `cartella`; rende (eseguibile o None, messaggi del compilatore)."""
    eseguibile = os.path.join(cartella, "programma")
    comando = [compilatore(file), "-O1", "-Wall", "-Wextra", "-o", eseguibile, os.path.abspath(file), "-lm"]
    try:
        r = subprocess.run(comando, capture_output=True, cwd=cartella, timeout=TEMPO_COMPILAZIONE)
    except subprocess.TimeoutExpired:
        return None, f"la compilazione non e' finita in {TEMPO_COMPILAZIONE} secondi"
    messaggi = (r.stdout + r.stderr).decode("utf-8", "replace")
    if r.returncode != 0 or not os.path.exists(eseguibile):
        return None, messaggi
    return eseguibile, messaggi


def eseguibile_da_provare(file, cartella):
    """Una copia dell'eseguibile nella cartella temporanea, leggibile da chi lo esegue."""
    copia = os.path.join(cartella, "programma")
    shutil.copyfile(file, copia)
    os.chmod(copia, 0o755)
    return copia


# --- un caso -----------------------------------------------------------------

def prova_caso(eseguibile, c, radice):
    """Fa girare un caso in una cartella nuova; rende l'Esecuzione."""
    cartella = tempfile.mkdtemp(dir=radice)
    try:
        modello.scrivi_file(cartella, c.file)
        if c.prepara:
            c.prepara(cartella)
        e = terminale.esegui([eseguibile], cartella, c.passi, c.orologio)
        if e.esito == "ok":
            sbagliato = modello.file_scritti_sbagliati(c, cartella)
            if sbagliato:
                e.esito, e.dettaglio = "file", sbagliato
        return e
    finally:
        shutil.rmtree(cartella, ignore_errors=True)


# --- il rapporto ---------------------------------------------------------------

def visibile(b):
    """Il testo con gli invisibili in vista: a capo \\n, tabulazione \\t, spazio ·."""
    out = []
    for x in b.decode(CODIFICA):
        if x == "\n":
            out.append("\\n")
        elif x == "\t":
            out.append("\\t")
        elif x == "\r":
            out.append("\\r")
        elif x == " ":
            out.append("·")
        elif ord(x) < 32 or ord(x) == 127:
            out.append(f"\\x{ord(x):02x}")
        else:
            out.append(x)
    return "".join(out)


def prima_differenza(a, b):
    n = min(len(a), len(b))
    return next((i for i in range(n) if a[i] != b[i]), n)


NUMERO = re.compile(rb"-?\d+(\.\d*)?")


def numero_in(b, i):
    """Il numero che in b comincia dove comincia quello che contiene la posizione i."""
    inizio = i
    while inizio > 0 and b[inizio - 1] in b"0123456789.-":
        inizio -= 1
    m = NUMERO.match(b, inizio)
    return m.group(0) if m else None


def decimali(numero):
    return len(numero.split(b".")[1]) if b"." in numero else 0


def fine_di_domanda(c, i):
    """Vero se la posizione i e' l'ultimo carattere prima di una risposta."""
    lunghezze = itertools.accumulate(len(t) for t, _ in c.passi)
    return any(n - 1 == i and r is not None for n, (_, r) in zip(lunghezze, c.passi))


def suggerimento(e, c):
    """Un consiglio per i difetti piu' comuni."""
    if e.esito == "ciclo":
        return ("il programma non ha risposto in tempo ed e' occupato: forse un ciclo che non finisce "
                "(la condizione non diventa mai falsa?)")
    if e.esito == "troppo":
        return "il programma scrive senza fermarsi: forse un ciclo che non finisce"
    if e.stato is not None and e.stato < 0 and not e.fermato:
        try:
            nome = signal.Signals(-e.stato).name
        except ValueError:
            nome = f"segnale {-e.stato}"
        spiegazione = {"SIGSEGV": "accesso a memoria non valida: un indice fuori da un array, "
                                  "uno scanf senza & davanti alla variabile?",
                       "SIGFPE": "una divisione intera per zero?",
                       "SIGXCPU": "troppo tempo di CPU: un ciclo che non finisce?",
                       "SIGXFSZ": "ha scritto un file troppo grande"}.get(nome, "")
        return f"il programma si e' interrotto con {nome}" + (f": {spiegazione}" if spiegazione else "")
    if e.esito == "stato":
        return f"il testo e' giusto, ma il programma termina con stato {e.stato}: main deve restituire 0"
    if e.esito == "file":
        return f"un file scritto dal programma non e' quello atteso: {e.dettaglio}"
    i = prima_differenza(e.uscita, e.atteso)
    atteso, ottenuto = e.atteso[i:], e.uscita[i:]
    if e.esito == "fermo":
        if len(e.uscita) >= len(e.atteso):
            return ("il programma aspetta ancora input dopo l'ultima risposta: chiede una volta di troppo "
                    "(un ciclo che fa un giro in piu'?) oppure aspetta un tasto alla fine (getchar?)")
        if len(e.uscita) < len(e.atteso) and e.uscita == e.atteso[:len(e.uscita)]:
            manca = e.atteso[len(e.uscita):]
            if manca.strip(b" ") == b"":
                return "manca lo spazio alla fine della domanda"
            if manca == b"\n":
                return "manca un a capo \\n prima della domanda"
        return ("il programma aspetta una risposta ma non ha scritto tutto il testo atteso prima: "
                "manca la domanda, o non e' stata scritta prima della lettura")
    na, no = numero_in(e.atteso, i), numero_in(e.uscita, i)
    if na and no and decimali(na) != decimali(no) and (b"." in na or b"." in no):
        return (f"un numero con il numero sbagliato di decimali: atteso {na.decode()} "
                f"({decimali(na)} decimali), scritto {no.decode()} ({decimali(no)} decimali)")
    if e.esito == "presto":
        if e.stato not in (0, None):
            return f"il programma e' terminato troppo presto, con stato {e.stato}"
        return ("il programma e' terminato troppo presto: manca del testo alla fine "
                "(un ciclo che fa un giro in meno?)")
    if not atteso and ottenuto:
        return "il programma scrive piu' del previsto (un ciclo che fa un giro in piu'?)"
    if atteso[:1] == b"\n" and ottenuto.startswith(atteso[1:1 + 20]):
        return "manca un a capo \\n"
    if ottenuto[:1] == b"\n" and atteso.startswith(ottenuto[1:1 + 20]):
        return "c'e' un a capo \\n in piu'"
    if atteso[:1] == b" " and ottenuto.startswith(atteso[1:1 + 20]):
        if fine_di_domanda(c, i):
            return "manca lo spazio alla fine della domanda"
        return "manca uno spazio"
    if ottenuto[:1] == b" " and atteso.startswith(ottenuto[1:1 + 20]):
        return "c'e' uno spazio in piu'"
    if na and no and na != no:
        return f"un numero diverso: atteso {na.decode()}, scritto {no.decode()}"
    if not ottenuto:
        return "manca del testo alla fine"
    return "il testo e' diverso da quello atteso: controlla il messaggio lettera per lettera"


def dialogo_fino_a(c, n_risposte, quanti=6):
    """Le ultime righe della sessione attesa, come al terminale, fino alla risposta n."""
    testo, fatte = "", 0
    for t, r in c.passi:
        testo += t.decode(CODIFICA)
        if r is None or fatte >= n_risposte:
            break
        testo += "«" + r.decode(CODIFICA).rstrip("\n") + "»\n"
        fatte += 1
    righe = testo.split("\n")
    return ["..."] * (len(righe) > quanti) + righe[-quanti:]


def finestra(b, i, prima=40, dopo=30):
    """Un pezzo del testo attorno alla posizione i; rende (testo visibile, colonna di i)."""
    inizio = max(0, i - prima)
    davanti = ("..." if inizio > 0 else "") + visibile(b[inizio:i])
    resto = visibile(b[i:i + dopo]) + ("..." if len(b) > i + dopo else "")
    return davanti + resto, len(davanti)


def rapporto(e, c):
    """Le righe che spiegano un caso non superato."""
    righe = []
    i = prima_differenza(e.uscita, e.atteso)
    for nome, contenuto in c.file.items():
        righe.append(f"File {nome}: " + (visibile(contenuto[:60]) + ("..." if len(contenuto) > 60 else "")
                                          if contenuto else "(vuoto)"))
    if e.uscita != e.atteso or e.esito == "fermo":
        righe.append("Dialogo atteso (risposte fra « »), fino al punto del problema:")
        righe += [("  | " + r).rstrip() for r in dialogo_fino_a(c, e.passo)]
    if e.uscita != e.atteso:
        atteso, colonna = finestra(e.atteso, i)
        ottenuto, _ = finestra(e.uscita, i)
        righe.append("Differenza (· spazio, \\n a capo, \\t tabulazione):")
        righe.append("  atteso:   " + (atteso or "(niente)"))
        righe.append("  ottenuto: " + (ottenuto or "(niente)"))
        righe.append("            " + " " * colonna + "^")
    righe.append("Suggerimento: " + suggerimento(e, c))
    return righe


def avvisi(e):
    """Cose da dire che non fanno fallire il caso."""
    detti = []
    if e.pulisce_schermo:
        detti.append("il programma pulisce lo schermo (sequenze di escape): non conta nel confronto")
    if e.errore:
        testo = e.errore.decode("utf-8", "replace")
        # system("cls") o system("pause"): comandi che la shell di Linux non ha
        comandi = re.findall(r"^sh: \d+: (\S+): (?:not found|Permission denied)$", testo, re.M)
        for comando in dict.fromkeys(comandi):
            detti.append(f'system("{comando}") su Linux non esiste: la shell lo dice su standard error '
                         '(non conta nel confronto)')
        testo = "\n".join(r for r in testo.splitlines()
                          if not re.match(r"sh: \d+: \S+: (?:not found|Permission denied)$", r))
        if testo.strip():
            prima = testo.strip().splitlines()[0][:100]
            detti.append(f"il programma scrive su standard error (non conta nel confronto): {prima}")
    return detti


# --- i due modi ----------------------------------------------------------------

def verifica_eseguibile(eseguibile, casi, radice, scrivi=print):
    """Prova tutti i casi; rende (superati, nome del primo caso non superato o None)."""
    superati, primo = 0, None
    gia_detti = set()
    for c in casi:
        e = prova_caso(eseguibile, c, radice)
        if e.esito == "ok":
            superati += 1
            scrivi(f"  superato      {c.nome}")
        else:
            primo = primo or c.nome
            scrivi(f"  NON SUPERATO  {c.nome}")
            for r in rapporto(e, c):
                scrivi("      " + r)
        for a in avvisi(e):
            if a not in gia_detti:  # ogni avviso una volta sola
                gia_detti.add(a)
                scrivi("      Nota: " + a)
    return superati, primo


def radice_temporanea():
    radice = tempfile.mkdtemp(prefix="verifica-")
    os.chmod(radice, 0o755)  # da root il programma gira come nobody e deve arrivarci
    return radice


def manca_faketime(casi):
    if any(c.orologio is not None for c in casi) and modello.libreria_faketime() is None:
        return ("Manca libfaketime: serve a fermare l'orologio per gli esercizi dei numeri casuali.\n"
                "Su Debian o Ubuntu: sudo apt-get install faketime")
    return None


def uno_studente(nome, file):
    casi = casi_dell_esercizio(nome)
    radice = radice_temporanea()
    try:
        if file.endswith(SORGENTI):
            print(f"Compilo {file} con {compilatore(file)}...")
            eseguibile, messaggi = compila(file, radice)
            if messaggi.strip():
                print(messaggi.rstrip())
            if eseguibile is None:
                print(f"Errore di compilazione: {os.path.basename(file)} non si compila "
                      "(i messaggi del compilatore sono qui sopra).")
                print(f"Casi superati: 0 su {len(casi)}")
                return 1
            os.chmod(eseguibile, 0o755)
        else:
            eseguibile = eseguibile_da_provare(file, radice)
        print(f"Verifico {file} sui casi di {nome}:")
        superati, _ = verifica_eseguibile(eseguibile, casi, radice)
        print(f"Casi superati: {superati} su {len(casi)}")
        return 0 if superati == len(casi) else 1
    finally:
        shutil.rmtree(radice, ignore_errors=True)


def una_classe(nome, cartella):
    casi = casi_dell_esercizio(nome)
    file = sorted(f for f in os.listdir(cartella)
                  if f.endswith(SORGENTI) and os.path.isfile(os.path.join(cartella, f)))
    if not file:
        print(f"Nella cartella {cartella} non ci sono file .c o .cpp.")
        return 1
    righe = []
    for k, f in enumerate(file, 1):
        if sys.stderr.isatty():  # a che punto e': solo per chi guarda, fuori dalla tabella
            print(f"\rVerifico {f} ({k} di {len(file)})...\x1b[K", end="", file=sys.stderr, flush=True)
        radice = radice_temporanea()
        try:
            eseguibile, _ = compila(os.path.join(cartella, f), radice)
            if eseguibile is None:
                righe.append((f, "no", f"0 su {len(casi)}", "-"))
                continue
            os.chmod(eseguibile, 0o755)
            superati, primo = verifica_eseguibile(eseguibile, casi, radice, scrivi=lambda _: None)
            righe.append((f, "si'", f"{superati} su {len(casi)}", primo or "-"))
        finally:
            shutil.rmtree(radice, ignore_errors=True)
    if sys.stderr.isatty():
        print("\r\x1b[K", end="", file=sys.stderr, flush=True)
    intestazione = ("File", "Compilato", "Casi superati", "Primo caso non superato")
    larghezze = [max(len(r[k]) for r in righe + [intestazione]) for k in range(4)]
    for r in [intestazione] + righe:
        print("  ".join(x.ljust(n) for x, n in zip(r, larghezze)).rstrip())
    return 0 if all(r[2] == f"{len(casi)} su {len(casi)}" for r in righe) else 1


def uso():
    print("Uso:\n"
          "  ./verifica NOME FILE       verifica una soluzione (sorgente .c o .cpp, o eseguibile)\n"
          "  ./verifica NOME CARTELLA   verifica ogni .c e .cpp della cartella (una classe)\n"
          "  ./verifica NOME            mostra la consegna dell'esercizio\n"
          "  ./verifica --vpl DESTINAZIONE [NOME...]   gli esercizi come attivita' VPL di Moodle\n"
          "\nEsercizi:")
    cartella_prima = None
    for nome, cartella in esercizi().items():
        gruppo = os.path.basename(os.path.dirname(cartella))
        if gruppo != cartella_prima:
            print(f"  {gruppo}/")
            cartella_prima = gruppo
        print(f"    {nome}")


def main(argomenti):
    if argomenti[:1] == ["--vpl"]:
        import vpl
        return vpl.main(argomenti[1:])
    if not argomenti or argomenti[0] in ("-h", "--help", "--aiuto"):
        uso()
        return 0
    nome = argomenti[0]
    tutti = esercizi()
    if nome not in tutti or len(argomenti) > 2:
        if nome not in tutti:
            print(f"Esercizio sconosciuto: {nome}\n")
        uso()
        return 2
    if len(argomenti) == 1:
        consegna = os.path.join(tutti[nome], "consegna.md")
        if not os.path.exists(consegna):
            print(f"La consegna di {nome} non c'e' ancora ({os.path.relpath(consegna, RADICE)}).")
            return 1
        with open(consegna, encoding="utf-8") as f:
            sys.stdout.write(f.read())
        return 0
    file = argomenti[1]
    messaggio = manca_faketime(casi_dell_esercizio(nome))
    if messaggio:
        print(messaggio)
        return 2
    if os.path.isdir(file):
        for f in os.listdir(file):
            messaggio = manca_qualcosa(f)
            if messaggio:
                print(messaggio)
                return 2
        return una_classe(nome, file)
    if not os.path.isfile(file):
        print(f"Il file {file} non c'e'.")
        return 2
    messaggio = manca_qualcosa(file)
    if messaggio:
        print(messaggio)
        return 2
    if not file.endswith(SORGENTI) and not os.access(file, os.X_OK):
        print(f"{file} non e' un sorgente .c o .cpp e non e' un eseguibile.")
        return 2
    return uno_studente(nome, file)


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # ./verifica | head non e' un errore
    sys.exit(main(sys.argv[1:]))
