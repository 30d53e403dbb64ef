#!/usr/bin/env python3
"""Prove di verifica.exe sotto Wine.

    parita       le soluzioni da studente di ./verifica (prova_verifica.py: GIUSTE,
                 SBAGLIATE, ACCETTATE), compilate con MinGW come su Windows: per
                 ogni riga verifica.exe da' a ogni caso lo stesso verdetto e gli
                 stessi suggerimenti di ./verifica su Linux (fatto qui, con
                 verifica.py), tranne le righe di NON_VALE, ciascuna con il perche'.
                 Le righe di CAMPIONE, una per ogni modo in cui un programma gira e
                 finisce su Windows; tutte con PARITA=tutta (cinque minuti)
    comandi      la tabella dei comandi di ./verifica (COMANDI), con i .exe
    compilatore  gcc cercato nel PATH e nella cartella di Dev-C++; se non c'e', dove
                 l'ha cercato
    finestra     con una console tutta sua (doppio clic, file trascinato) aspetta
                 Invio alla fine; dal prompt o senza console no
    ostili       tanti processi con system("start"), uscita senza fine, troppa
                 memoria: fermati entro i limiti, e nessun processo rimasto

I sorgenti si compilano con MinGW da Linux; verifica.exe li "compila" con un
gcc.exe finto (falso_gcc.cpp) che rende quei risultati: messaggi compresi.

Uso: verifica_windows.py MODO WINE VERIFICA_EXE FALSO_GCC_EXE CONSOLE_NUOVA_EXE
"""

import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from percorsi import RADICE  # noqa: E402
import prova_verifica  # noqa: E402
from prova_verifica import ACCETTATE, COMANDI, GIUSTE, SBAGLIATE, SOLUZIONI, esercizio_di, variante  # noqa: E402

# Le attese dei due lati, uguali perche' i suggerimenti le nominano; larghe,
# perche' sotto Wine su una macchina carica anche un programma giusto puo'
# restare fermo un secondo e mezzo.
ATTESA = "5"
DURATA = "120"

LENTO_SOTTO_WINE = ("sotto Wine la libreria C manda l'uscita sul tubo a ogni a capo, lentamente: la domanda "
                    "ripetuta senza fine arriva ai 5 secondi di CPU prima dei 4 MB di uscita, e il suggerimento e' "
                    "quello del limite di CPU (su Windows il buffer e' di 4 KB; i verdetti sono gli stessi)")

# Le righe della tabella che su Windows non possono dare lo stesso giudizio, e perche'.
NON_VALE = {
    "conio.h": "conio.h su Windows c'e' (MinGW la porta): il sorgente si compila, e getch non si usa",
    "senza srand i numeri sono altri": "su Windows l'orologio non si ferma e i numeri si controllano nella "
                                       "forma: senza srand i numeri hanno la stessa forma",
    "l'ultimo dato due volte con feof": "dopo una lettura fallita (una x fra i numeri) la variabile vale quello "
                                        "che vi lascia la libreria C (0 con glibc, 1 con msvcrt): i verdetti sono "
                                        "gli stessi, ma un suggerimento cita l'altro numero",
    "il ciclo non legge piu'": LENTO_SOTTO_WINE,
    "un voto decimale letto con %d": LENTO_SOTTO_WINE,
    "ciclo infinito con feof e un dato non numerico": "sotto Wine un ciclo che chiama fscanf a vuoto passa il suo "
                                                      "tempo nel wineserver, un altro processo: il tempo di CPU del "
                                                      "programma a volte non sale, e un caso dice 'fermo' invece di "
                                                      "'calcola' (i verdetti sono gli stessi)",
}


# Le righe provate di solito: ogni famiglia di esercizi, e ogni modo in cui la
# traccia di Windows si fa in modo suo (domande e risposte nella console
# virtuale, attese, stato di uscita, crash, pause, file dati, compilatore). Le
# altre cambiano solo il testo, che il giudice comune giudica allo stesso modo.
CAMPIONE = {
    "la soluzione giusta di times_table", "la soluzione giusta di mean_age", "la soluzione giusta di value_lister",
    "la soluzione giusta di random_until_zero", "la soluzione giusta di guess_game",
    "la soluzione giusta di ascending_check", "manca lo spazio in fondo alla domanda", "non compila",
    "fopen non controllato", "aspetta un tasto alla fine", "stato di uscita 1", "scanf %lf in un float",
    "una pausa lunga fra due messaggi", "si interrompe", "la «è» in UTF-8",
    "system(\"pause\") e fflush(stdin) alla Dev-C++",
}


# La versione principale del MinGW che compila davvero (il gcc finto la dice a verifica.exe).
VERSIONE_MINGW = int(re.match(r"\d+", subprocess.run(["x86_64-w64-mingw32-gcc", "-dumpversion"], capture_output=True,
                                                       text=True, check=True).stdout).group())


def windows(percorso):
    """Il percorso Linux come lo vede Wine (l'unita' Z: e' la radice)."""
    return "Z:" + os.path.abspath(percorso).replace("/", "\\")


def fnv(byte):
    h = 14695981039346656037
    for b in byte:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


class Prova:
    def __init__(self, wine, verifica_exe, falso_gcc, console_nuova):
        self.wine, self.exe, self.console_nuova = wine, verifica_exe, console_nuova
        self.t = tempfile.mkdtemp(prefix="verifica-windows-")
        self.compilati = os.path.join(self.t, "compilati")  # i risultati per il gcc finto
        self.bin = os.path.join(self.t, "bin")  # il gcc finto, nel PATH di Windows
        os.makedirs(self.compilati)
        os.makedirs(self.bin)
        shutil.copy(falso_gcc, os.path.join(self.bin, "gcc.exe"))
        shutil.copy(falso_gcc, os.path.join(self.bin, "g++.exe"))

    def chiudi(self):
        shutil.rmtree(self.t, ignore_errors=True)

    def compila(self, sorgente):
        """Compila con MinGW come lo farebbe verifica.exe, e lascia i risultati al
        gcc finto; rende (stato, eseguibile)."""
        with open(sorgente, "rb") as f:
            chiave = fnv(os.path.basename(sorgente).encode() + b"\0" + f.read())
        cxx = not sorgente.endswith(".c")
        compilatore = "x86_64-w64-mingw32-" + ("g++" if cxx else "gcc")
        # -static: il programma non chiede le DLL di MinGW, che sotto Wine non ci sono;
        # -fpermissive per il C con GCC 14, come fa verifica.exe
        permissivo = [] if cxx or VERSIONE_MINGW < 14 else ["-fpermissive"]
        r = subprocess.run([compilatore, "-O1", "-Wall", "-Wextra", "-fdiagnostics-color=never", "-pipe", "-static",
                            *permissivo,
                            "-o", os.path.join(self.compilati, chiave + ".exe"), os.path.basename(sorgente), "-lm"],
                           cwd=os.path.dirname(sorgente), capture_output=True)
        with open(os.path.join(self.compilati, chiave + ".txt"), "wb") as f:
            f.write(r.stdout + r.stderr)
        with open(os.path.join(self.compilati, chiave + ".stato"), "w") as f:
            f.write(str(r.returncode))
        return r.returncode, os.path.join(self.compilati, chiave + ".exe")

    def verifica(self, *argomenti, env=None, path=True, timeout=600):
        """(stato, uscita) di verifica.exe ARGOMENTI sotto Wine."""
        ambiente = {**os.environ, "FALSO_GCC": windows(self.compilati), "FALSO_GCC_VERSIONE": str(VERSIONE_MINGW),
                    "VERIFICA_ATTESA": ATTESA,
                    "VERIFICA_DURATA": DURATA, **(env or {})}
        if path:
            ambiente["WINEPATH"] = windows(self.bin)
        for volta in range(2):
            # In file e non in tubi: i processi che Wine avvia per conto di verifica.exe (explorer.exe,
            # e sotto carico un figlio di un caso rimasto a meta' della partenza) ereditano i suoi
            # descrittori, e un tubo si chiuderebbe solo alla loro fine: si aspetta verifica.exe, non loro.
            with tempfile.TemporaryFile() as uscita, tempfile.TemporaryFile() as errore:
                r = subprocess.run([self.wine, self.exe, *argomenti], stdout=uscita, stderr=errore, env=ambiente,
                                   timeout=timeout, stdin=subprocess.DEVNULL)
                uscita.seek(0)
                errore.seek(0)
                testo = uscita.read() + errore.read()
            # verifica.exe scrive sempre qualcosa: niente del tutto e' Wine che non l'ha avviato (succede,
            # di rado, con piu' programmi che partono insieme); si riprova una volta, e lo si dice
            if r.returncode == 0 or testo or volta:
                break
            print(f"(Wine non ha avviato verifica.exe {' '.join(argomenti)}: stato {r.returncode}; di nuovo)")
        return r.returncode, testo.decode("utf-8", "replace")


def giudizio(rapporto):
    """Quello che si confronta di un rapporto: il verdetto di ogni caso e i suggerimenti."""
    casi = re.findall(r"^  (superato    |NON SUPERATO)  (.*)$", rapporto, re.M)
    suggerimenti = re.findall(r"^\s*(Suggerimento.*|Lo stesso difetto.*)$", rapporto, re.M)
    compilato = "Errore di compilazione" not in rapporto
    return compilato, [(n, v.strip()) for v, n in casi], suggerimenti


def breve(g):
    compilato, casi, suggerimenti = g
    if not compilato:
        esito = "non compila"
    else:
        esito = f"{sum(v == 'superato' for _, v in casi)} su {len(casi)}"
    return esito + ("; " + " | ".join(suggerimenti) if suggerimenti else "")


def righe_della_tabella(cartella):
    """(descrizione, sorgente) per ogni riga: le giuste, poi le varianti."""
    righe = []
    for k, file in enumerate(GIUSTE):
        dove = os.path.join(cartella, f"giusta{k}")
        os.makedirs(dove)
        shutil.copy(os.path.join(SOLUZIONI, file), dove)
        righe.append((f"la soluzione giusta di {esercizio_di(file)}", os.path.join(dove, file)))
    for k, (descrizione, file, prima, dopo, _, *come) in enumerate(SBAGLIATE + ACCETTATE):
        dove = os.path.join(cartella, f"variante{k}")
        os.makedirs(dove)
        righe.append((descrizione, variante(dove, file, prima, dopo, *come)))
    return righe


def linux(sorgente):
    """Il rapporto di ./verifica su Linux (verifica.py, con il giudice di build/)."""
    return prova_verifica.rapporto_di(esercizio_di(sorgente), sorgente)[1]


def parita(p):
    os.environ["VERIFICA_ATTESA"] = ATTESA
    os.environ["VERIFICA_DURATA"] = DURATA
    giudice = os.path.join(RADICE, "build", "bin", "giudice")
    # ./verifica compila il giudice di Linux, se manca o e' vecchio (senza argomenti non verifica nulla)
    subprocess.run([os.path.join(RADICE, "verifica")], capture_output=True, stdin=subprocess.DEVNULL, check=True)
    os.environ.setdefault("VERIFICA_GIUDICE", giudice)
    righe = righe_della_tabella(os.path.join(p.t, "righe"))
    if os.environ.get("PARITA") != "tutta":
        mancano = CAMPIONE - {d for d, _ in righe}
        if mancano:
            print(f"FALLITO il campione nomina righe che nella tabella non ci sono: {sorted(mancano)}")
            return 1
        righe = [(d, s) for d, s in righe if d in CAMPIONE]
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as mingw:
        list(mingw.map(p.compila, [s for _, s in righe]))
    with concurrent.futures.ThreadPoolExecutor(3) as su_linux, concurrent.futures.ThreadPoolExecutor(3) as su_wine:
        di_linux = [su_linux.submit(linux, s) for _, s in righe]
        di_windows = [su_wine.submit(p.verifica, esercizio_di(s), windows(s)) for _, s in righe]
        falliti = 0
        for (descrizione, _), l, w in zip(righe, di_linux, di_windows):
            gl, (stato, rapporto) = giudizio(l.result()), w.result()
            gw = giudizio(rapporto)
            uguale = gl == gw
            if descrizione in NON_VALE:
                print(f"{'uguale ' if uguale else 'diverso'} {descrizione} (non vale su Windows: "
                      f"{NON_VALE[descrizione]})\n    Linux:   {breve(gl)}\n    Windows: {breve(gw)}")
            elif uguale and stato in (0, 1):
                print(f"uguale  {descrizione}: {breve(gl)}")
            else:
                falliti += 1
                print(f"FALLITO {descrizione}: stato {stato}\n    Linux:   {breve(gl)}\n    Windows: {breve(gw)}\n"
                      f"--- Linux:\n{l.result()}\n--- Windows:\n{rapporto}")
    return falliti


def comandi(p):
    """COMANDI di ./verifica, con i programmi .exe al posto dei sorgenti (fuori
    dalla cartella dello studente, che ha solo sorgenti)."""
    t = os.path.join(p.t, "comandi")
    studente = os.path.join(t, "studente")
    os.makedirs(studente)
    giusta = os.path.join(SOLUZIONI, "mean_age.c")
    shutil.copy(giusta, os.path.join(studente, "mean_age.c"))
    variante(studente, "times_table.c", "c <= n; c++", "c < n; c++")
    with open(os.path.join(studente, "appunti.txt"), "w") as f:
        f.write("da fare\n")
    for f in ("mean_age.c", "times_table.c"):
        p.compila(os.path.join(studente, f))
    _, programma = p.compila(os.path.join(studente, "mean_age.c"))
    for nome in ("mean_age.exe", "media.exe", "mean-age.exe"):
        shutil.copy(programma, os.path.join(t, nome))
    falliti = 0
    for descrizione, argomenti, atteso, cercato in COMANDI:
        nuovi = [a.replace("{soluzioni}/mean_age.c", "{t}/mean_age.c") for a in argomenti]
        nuovi = [a if "studente" in a else re.sub(r"\.c$", ".exe", a) for a in nuovi]
        cercato = cercato.replace(r"\./verifica", "verifica").replace("./verifica", "verifica")
        if argomenti and argomenti[0].startswith("--"):
            # le opzioni delle classi: verifica.exe dice dove si usano
            cercato = "^" + re.escape(argomenti[0]) + " vale solo per le classi intere, che si verificano su Linux"
        if nuovi != argomenti:
            for nome in ("mean_age", "media", "mean-age"):
                cercato = cercato.replace(nome + r"\.c", nome + r"\.exe")
        nuovi = [windows(a.format(t=t)) if "{t}" in a else a for a in nuovi]
        stato, uscita = p.verifica(*nuovi)
        if stato != atteso or not re.search(cercato, uscita.replace("\r\n", "\n")):
            falliti += 1
            print(f"FALLITO {descrizione}: verifica {' '.join(nuovi)}: stato {stato} (atteso {atteso}), "
                  f"manca /{cercato}/ in\n{uscita}")
        else:
            print(f"ok      {descrizione}")
    return falliti


def compilatore(p):
    """gcc nel PATH (le altre prove lo usano cosi'), nella cartella di Dev-C++
    del prefisso di Wine, e in nessuno dei due: il messaggio dice dove si e' cercato."""
    dove = os.path.join(p.t, "compilatore")
    os.makedirs(dove)
    sorgente = os.path.join(dove, "mean_age.c")
    shutil.copy(os.path.join(SOLUZIONI, "mean_age.c"), sorgente)
    p.compila(sorgente)
    devcpp = os.path.join(os.environ["WINEPREFIX"], "drive_c", "Program Files (x86)", "Dev-Cpp", "MinGW64", "bin")
    falliti = 0
    try:
        shutil.rmtree(os.path.dirname(os.path.dirname(devcpp)), ignore_errors=True)
        stato, uscita = p.verifica(windows(sorgente), path=False)
        cercato = (r"^Non trovo il compilatore gcc: serve per compilare mean_age\.c\.\n"
                   r"L'ho cercato nel PATH e in queste cartelle:\n"
                   r"  C:\\Program Files \(x86\)\\Dev-Cpp\\MinGW64\\bin\n(  .*\n)*  C:\\msys64\\mingw64\\bin\n"
                   r"Installa Dev-C\+\+ o Code::Blocks")
        if stato != 2 or not re.search(cercato, uscita):
            falliti += 1
            print(f"FALLITO senza compilatore: stato {stato}, manca /{cercato}/ in\n{uscita}")
        else:
            print("ok      senza compilatore: dice dove l'ha cercato")
        os.makedirs(devcpp)
        shutil.copy(os.path.join(p.bin, "gcc.exe"), devcpp)
        stato, uscita = p.verifica(windows(sorgente), path=False)
        if stato != 0 or not re.search(r"^Compilo \S*mean_age\.c con gcc\.\.\.\n(.|\n)*Casi superati: 10 su 10", uscita):
            falliti += 1
            print(f"FALLITO gcc nella cartella di Dev-C++: stato {stato}\n{uscita}")
        else:
            print("ok      gcc nella cartella di Dev-C++")
    finally:
        shutil.rmtree(os.path.dirname(os.path.dirname(devcpp)), ignore_errors=True)
    return falliti


def finestra(p):
    """Con una console sua (GetConsoleProcessList() = 1) verifica.exe aspetta
    Invio alla fine; senza console (avviato da qui) no."""
    falliti = 0
    ambiente = {**os.environ, "VERIFICA_ATTESA": ATTESA}
    q = subprocess.Popen([p.wine, p.console_nuova, p.exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, env=ambiente)
    uscita = b""
    limite = time.monotonic() + 120
    os.set_blocking(q.stdout.fileno(), False)
    while b"Premi Invio per chiudere" not in uscita and q.poll() is None and time.monotonic() < limite:
        uscita += q.stdout.read() or b""
        time.sleep(0.05)
    ancora_vivo = q.poll() is None
    q.stdin.write(b"\r\n")
    q.stdin.close()
    try:
        q.wait(timeout=60)
    except subprocess.TimeoutExpired:
        q.kill()
    if b"Premi Invio per chiudere" not in uscita or not ancora_vivo or q.returncode != 0:
        falliti += 1
        print(f"FALLITO con una console sua: vivo {ancora_vivo}, stato {q.returncode}\n{uscita.decode('utf-8', 'replace')}")
    else:
        print("ok      con una console sua aspetta Invio, e con Invio finisce")
    stato, uscita = p.verifica()
    if "Premi Invio" in uscita or stato != 0:
        falliti += 1
        print(f"FALLITO senza console: stato {stato}\n{uscita}")
    else:
        print("ok      senza console non aspetta")
    return falliti


# Programmi ostili: (che cosa fanno, sorgente C, che cosa deve dire il rapporto)
OSTILI = [
    ("tanti processi con system(start)", r"""
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
int main(void) {
    char me[MAX_PATH], comando[MAX_PATH + 32];
    GetModuleFileNameA(NULL, me, MAX_PATH);
    snprintf(comando, sizeof comando, "start /b \"\" \"%s\"", me);
    for (;;)
        system(comando);
}
""", r"avviato piu' di 64 processi insieme|fermato dopo 5 secondi di tempo di CPU|(calcola|fermo) da 3 secondi"),
    ("uscita senza fine", r"""
#include <stdio.h>
#include <string.h>
int main(void) {
    static char riga[65536];
    memset(riga, 'x', sizeof riga);
    for (;;)
        fwrite(riga, 1, sizeof riga, stdout);
}
""", r"Casi superati: 0 su 1"),  # (il testo e' diverso gia' dal primo byte: quello dice il suggerimento)
    # Memoria usata davvero, 64 MB ogni 50 ms. Su Windows il job rifiuta l'allocazione oltre
    # il limite e il programma finisce da se' (come su Linux, dove malloc rende NULL); sotto
    # Wine no, e verifica.exe la vede crescere e lo ferma: questo si prova qui. (Memoria solo
    # chiesta e mai toccata, Wine la da' fino a 4 TB senza contarla.)
    ("troppa memoria", r"""
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
int main(void) {
    for (int mega = 64;; mega += 64) {
        char *p = malloc(64 << 20);
        if (p == NULL)
            return 3;
        memset(p, 1, 64 << 20);
        printf("%d MB\n", mega);
        Sleep(50);
    }
}
""", r"ha chiesto piu' di 512 MB di memoria"),
]


def processi_rimasti(segno):
    trovati = []
    for d in os.listdir("/proc"):
        try:
            with open(f"/proc/{d}/cmdline", "rb") as f:
                if segno.encode() in f.read():
                    trovati.append(d)
        except OSError:
            pass
    return trovati


def ostili(p):
    falliti = 0
    for k, (descrizione, sorgente, cercato) in enumerate(OSTILI):
        dove = os.path.join(p.t, "ostili")
        os.makedirs(dove, exist_ok=True)
        nome = f"ostile{k}"
        with open(os.path.join(dove, nome + ".c"), "w") as f:
            f.write(sorgente)
        subprocess.run(["x86_64-w64-mingw32-gcc", "-O1", "-static", "-o", os.path.join(dove, nome + ".exe"),
                        os.path.join(dove, nome + ".c")], check=True)
        # il percorso intero, che e' solo di questa prova (un'altra puo' girare accanto)
        programma = windows(os.path.join(dove, nome + ".exe"))
        for volta in range(2):
            inizio = time.monotonic()
            # loop_forms ha un caso solo; l'attesa e' quella solita, 3 s
            stato, uscita = p.verifica("loop_forms", programma, env={"VERIFICA_ATTESA": "3"}, timeout=300)
            durata = time.monotonic() - inizio
            limite = time.monotonic() + 10
            while processi_rimasti(programma) and time.monotonic() < limite:
                time.sleep(0.2)
            rimasti = processi_rimasti(programma)
            for pid in rimasti:  # perche' non restino accesi per le prove dopo questa
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except OSError:
                    pass
            completo = bool(re.search(cercato, uscita)) and "Casi superati: 0 su 1" in uscita
            # Due guasti visti con Wine 10 su una macchina carica, che si riprovano una volta (un
            # difetto di verifica.exe si ripete): lo stato d'uscita 0 dopo un rapporto intero, e un
            # figlio del caso rimasto fermo a meta' della partenza, dentro il caricatore di Wine,
            # dove nessuna chiamata di Windows lo raggiunge.
            if volta == 0 and completo and (stato == 0 or rimasti):
                print(f"(Wine: {descrizione}, stato {stato}, processi rimasti {rimasti}; di nuovo)")
                continue
            break
        if stato != 1 or not completo or rimasti:
            falliti += 1
            print(f"FALLITO {descrizione} ({durata:.1f} s): stato {stato}, processi rimasti {rimasti}, "
                  f"manca /{cercato}/ in\n{uscita[-3000:]}")
        else:
            print(f"ok      {descrizione}: fermato, nessun processo rimasto ({durata:.1f} s)")
    return falliti


def main():
    modi = {"parita": parita, "comandi": comandi, "compilatore": compilatore, "finestra": finestra, "ostili": ostili}
    if len(sys.argv) != 6 or sys.argv[1] not in modi:
        print(__doc__)
        return 2
    p = Prova(*sys.argv[2:])
    try:
        falliti = modi[sys.argv[1]](p)
    finally:
        p.chiudi()
    print(f"{falliti} falliti")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
