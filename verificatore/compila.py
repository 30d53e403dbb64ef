"""La compilazione di un sorgente nella gabbia, con i limiti del compilatore:
i messaggi come sono (per il giudice) e in vista (per chi legge), e perche'
non si e' compilato, quando non lo dicono i messaggi."""

import functools
import os
import re
import shutil
import subprocess

import gabbia
import richiesta
from vista import RIGHE, in_vista, nome_segnale

SORGENTI = richiesta.SORGENTI
TEMPO_COMPILAZIONE = float(os.environ.get("VERIFICA_COMPILAZIONE", "60"))  # secondi
MAX_SORGENTE = 1 << 20
MAX_ESEGUIBILE = 64 << 20
MESSAGGI_MOSTRATI = 50  # righe dei messaggi del compilatore
MESSAGGI_TENUTI = 16 << 10  # byte dei messaggi del compilatore


def compilatore(file):
    return "cc" if file.endswith(".c") else "c++"


def manca_compilatore(file):
    """Il messaggio se manca il compilatore per questo sorgente, se no None."""
    if not file.endswith(SORGENTI):
        return None
    c = compilatore(file)
    if shutil.which(c) is None:
        pacchetto = "gcc" if c == "cc" else "g++"
        return (f"Manca il compilatore {c}: serve per compilare {in_vista(os.path.basename(file))}.\n"
                f"Su Debian o Ubuntu: sudo apt-get install {pacchetto}")
    return None


@functools.lru_cache(maxsize=None)
def gcc_14_o_piu(eseguibile):
    """Vero se il compilatore e' GCC 14 o piu' recente (la versione la dice
    lui, fuori dalla gabbia: non c'entra niente dello studente)."""
    try:
        chi = subprocess.run([eseguibile, "--version"], capture_output=True, text=True, timeout=30,
                             stdin=subprocess.DEVNULL).stdout
        versione = subprocess.run([eseguibile, "-dumpversion"], capture_output=True, text=True, timeout=30,
                                  stdin=subprocess.DEVNULL).stdout
    except (OSError, subprocess.SubprocessError):
        return False
    principale = re.match(r"\s*(\d+)", versione)
    return "clang" not in chi.lower() and principale is not None and int(principale.group(1)) >= 14


def opzioni_del_linguaggio(eseguibile, nome):
    """GCC 14 fa errori, per il C, di quello che i compilatori di Dev-C++ e
    Code::Blocks dicono con un avviso (una funzione senza la sua #include,
    return 0 in un void main): con -fpermissive tornano avvisi, e la soluzione
    si prova come a scuola."""
    return ["-fpermissive"] if nome.endswith(".c") and gcc_14_o_piu(eseguibile) else []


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
        v.problema = f"{in_vista(os.path.basename(file))} {perche}"
        return None
    if len(contenuto) > MAX_SORGENTE:
        v.problema = f"il sorgente e' troppo grande (piu' di {MAX_SORGENTE >> 20} MB)"
        return None
    nome = os.path.basename(file)
    area = gabbia.Area(radice, "compilazione", gabbia.COMPILATORE)
    try:
        area.prepara(lambda cartella: scrivi(os.path.join(cartella, nome), contenuto))
        eseguibile = shutil.which(v.compilatore)
        comando = [eseguibile, "-O1", "-Wall", "-Wextra", "-fdiagnostics-color=never", "-pipe",
                   *opzioni_del_linguaggio(eseguibile, nome),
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
    testo = in_vista(bytes(g.uscita), RIGHE).rstrip("\n")
    righe = testo.split("\n") if testo else []
    v.messaggi = righe[:MESSAGGI_MOSTRATI]
    v.messaggi_interi = bytes(g.uscita)
    v.messaggi_tagliati = max(0, g.righe_uscita + (not bytes(g.uscita).endswith(b"\n") and bool(g.uscita))
                              - len(v.messaggi))
    if fermata == "tempo":
        v.problema = f"la compilazione non e' finita in {TEMPO_COMPILAZIONE:g} secondi"
    elif fermata == "dorme":
        v.problema = ("la compilazione si e' fermata: il compilatore aspetta qualcosa che non arriva "
                      "(un #include di un file speciale?)")
    elif g.stato != 0 and g.stato is not None and g.stato < 0:
        v.problema = f"il compilatore e' stato interrotto ({nome_segnale(-g.stato)})"
    return not fermata and g.stato == 0


def eseguibile_da_provare(file, radice, v):
    """Una copia dell'eseguibile nella radice, leggibile da chi lo esegue."""
    contenuto, perche = gabbia.leggi_senza_seguire(file, MAX_ESEGUIBILE)
    if contenuto is None or len(contenuto) > MAX_ESEGUIBILE:
        v.problema = f"{in_vista(os.path.basename(file))} " + (perche or "e' troppo grande")
        return None
    copia = os.path.join(radice, "programma")
    with open(copia, "wb") as f:
        f.write(contenuto)
    os.chmod(copia, 0o755)
    v.compilato = True
    return copia
