#!/usr/bin/env python3
"""Il pacchetto per Windows contiene quello che deve: fatto con cpack in una
cartella temporanea, lo zip deve avere, in una sola cartella, un .exe per ogni
esercizio e verifica.exe, le consegne (consegne/NOME.txt: il consegna.md di ogni
esercizio con la firma UTF-8), i file di dati di prova uguali a quelli di
examples/ e LEGGIMI.txt, tutti con gli a capo CRLF; nient'altro. Ogni .exe deve chiedere solo DLL di Windows
stesso: le librerie di MinGW (libstdc++, libgcc, libwinpthread) stanno dentro.

Uso: pacchetto_windows.py CPACK CPACK_CONFIG OBJDUMP CARTELLA_SORGENTI
"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import zipfile

CARTELLA = "esercizi-sui-cicli-windows"
DATI = ["dati.dat", "numeri.dat", "voti.dat", "Clienti.txt"]
# DLL che ogni Windows ha gia': il kernel e la libreria C di sistema.
DI_WINDOWS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ucrtbase.dll"}


def dll_chieste(objdump, exe):
    r = subprocess.run([objdump, "-p", exe], capture_output=True, text=True, check=True)
    return {nome.lower() for nome in re.findall(r"DLL Name: (\S+)", r.stdout)}


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    cpack, configurazione, objdump, sorgenti = sys.argv[1:]
    esercizi = sorted(os.path.basename(os.path.dirname(m))
                      for m in glob.glob(os.path.join(sorgenti, "*", "*", "main.cpp")))
    sbagli = []
    with tempfile.TemporaryDirectory() as t:
        subprocess.run([cpack, "--config", configurazione, "-B", t], check=True,
                       stdout=subprocess.DEVNULL)
        with zipfile.ZipFile(os.path.join(t, CARTELLA + ".zip")) as z:
            nomi = {n for n in z.namelist() if not n.endswith("/")}
            consegne = [f"consegne/{e}.txt" for e in esercizi]
            attesi = {f"{CARTELLA}/{n}" for n in [*(e + ".exe" for e in esercizi), "verifica.exe", *DATI,
                                                   "LEGGIMI.txt", *consegne]}
            if nomi != attesi:
                sbagli.append(f"in piu': {sorted(nomi - attesi)}, mancano: {sorted(attesi - nomi)}")

            for nome in DATI:
                with open(os.path.join(sorgenti, "examples", nome), "rb") as f:
                    atteso = f.read().replace(b"\n", b"\r\n")
                if f"{CARTELLA}/{nome}" in nomi and z.read(f"{CARTELLA}/{nome}") != atteso:
                    sbagli.append(f"{nome} non e' quello di examples/ con gli a capo CRLF")

            for nome in ["LEGGIMI.txt", *consegne]:
                if f"{CARTELLA}/{nome}" not in nomi:
                    continue
                testo = z.read(f"{CARTELLA}/{nome}")
                senza = testo.replace(b"\r\n", b"")
                if b"\r\n" not in testo or b"\n" in senza or b"\r" in senza:
                    sbagli.append(f"{nome} non ha solo a capo CRLF")
            for e, nome in zip(esercizi, consegne):
                if f"{CARTELLA}/{nome}" not in nomi:
                    continue
                with open(glob.glob(os.path.join(sorgenti, "*", e, "consegna.md"))[0], "rb") as f:
                    prima_riga = f.readline().rstrip(b"\n")
                testo = z.read(f"{CARTELLA}/{nome}")
                if not testo.startswith(b"\xef\xbb\xbf" + prima_riga + b"\r\n") or b"<!--" in testo:
                    sbagli.append(f"{nome} non e' la consegna di {e} con la firma UTF-8")

            if f"{CARTELLA}/LEGGIMI.txt" in nomi:
                leggimi = z.read(f"{CARTELLA}/LEGGIMI.txt")
                for e in esercizi:
                    if e.encode() not in leggimi:
                        sbagli.append(f"LEGGIMI.txt non dice che cosa fa {e}")

            for e in [*esercizi, "verifica"]:
                nome = f"{CARTELLA}/{e}.exe"
                if nome not in nomi:
                    continue
                exe = z.extract(nome, t)
                altre = dll_chieste(objdump, exe) - DI_WINDOWS
                if altre:
                    sbagli.append(f"{e}.exe chiede DLL che Windows non ha: {sorted(altre)}")
    for s in sbagli:
        print(s)
    print(f"{len(esercizi)} esercizi nel pacchetto, {len(sbagli)} problemi")
    return 1 if sbagli or not esercizi else 0


if __name__ == "__main__":
    sys.exit(main())
