#!/usr/bin/env python3
"""Misura la velocita' dell'ingresso e dell'uscita bufferizzati su dati grandi,
fianco a fianco con due riferimenti: cat, che copia soltanto, e lo stesso ciclo
scritto con la libreria C (putchar, printf/scanf, fscanf), compilato qui -O2.

Uso: python3 tests/bench/misura.py [CARTELLA_ESEGUIBILI]   (predefinita: build/bin)

Non e' una prova: stampa una tabella. Per ogni caso: secondi (la migliore di
tre), rapporti con i riferimenti e, se c'e' strace, quante chiamate read/write
al sistema ha fatto il programma."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")


def cronometra(comando, ingresso=None, cartella=None):
    migliore = float("inf")
    for _ in range(3):
        with open(ingresso, "rb") if ingresso else open(os.devnull, "rb") as i, \
                open(os.devnull, "wb") as o:
            t = time.perf_counter()
            subprocess.run(comando, stdin=i, stdout=o, cwd=cartella, check=True)
            migliore = min(migliore, time.perf_counter() - t)
    return migliore


def chiamate(comando, ingresso=None, cartella=None):
    if not shutil.which("strace"):
        return "-"
    with tempfile.NamedTemporaryFile("r") as rapporto, \
            open(ingresso, "rb") if ingresso else open(os.devnull, "rb") as i, \
            open(os.devnull, "wb") as o:
        subprocess.run(["strace", "-f", "-c", "-e", "trace=read,write", "-o", rapporto.name, *comando],
                       stdin=i, stdout=o, cwd=cartella, check=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        conti = {}
        for riga in rapporto.read().splitlines():
            parti = riga.split()
            if len(parti) >= 5 and parti[-1] in ("read", "write"):
                conti[parti[-1]] = parti[3]
        return f"read {conti.get('read', 0)}, write {conti.get('write', 0)}"


# Gli stessi cicli con stdio, per confronto.
RIFERIMENTI = {
    "griglia_stdio": r"""#include <cstdio>
int main() { int N, M; std::scanf("%i", &N); std::scanf("%i", &M);
  for (int i = 0; i < N; i++) { for (int j = 0; j < M; j++) std::putchar('*'); std::putchar('\n'); } }""",
    "percentuali_stdio": r"""#include <cstdio>
int main() { int n, x, pari = 0; std::printf("\nQuanti numeri vuoi inserire? "); std::scanf("%i", &n);
  for (int i = 0; i < n; i++) { std::printf("\nInserisci il %i numero --> ", i + 1); std::fflush(stdout);
    std::scanf("%i", &x); if (x % 2 == 0) pari++; }
  std::printf("\nPercentuale pari: %.2f", (float)pari / (float)n * 100); }""",
    "somma_stdio": r"""#include <cstdio>
int main() { std::FILE* f = std::fopen("numeri.dat", "r"); int x, somma = 0;
  while (std::fscanf(f, "%i", &x) == 1) somma += x; std::printf("\nsomma= %i", somma); }""",
}


def compila(d):
    for nome, sorgente in RIFERIMENTI.items():
        with open(os.path.join(d, nome + ".cpp"), "w") as f:
            f.write(sorgente)
        subprocess.run(["c++", "-O2", "-o", os.path.join(d, nome), os.path.join(d, nome + ".cpp")],
                       check=True)


def main():
    d = tempfile.mkdtemp()
    try:
        compila(d)
        righe = []

        # 1. Uscita lunga: una griglia 10000 x 10000 (100 MB) contro cat di un file
        #    con gli stessi byte.
        griglia = os.path.join(d, "griglia.txt")
        with open(griglia, "wb") as f:
            f.write((b"*" * 10000 + b"\n") * 10000)
        risposte = os.path.join(d, "risposte.txt")
        with open(risposte, "w") as f:
            f.write("10000\n10000\n")
        rif = cronometra(["cat", griglia])
        t = cronometra([os.path.join(BIN, "star_grid")], risposte)
        stdio = cronometra([os.path.join(d, "griglia_stdio")], risposte)
        righe.append(("star_grid 10000 x 10000 (100 MB scritti)", t, rif, stdio,
                      chiamate([os.path.join(BIN, "star_grid")], risposte)))

        # 2. Ingresso lungo da pipe: 3 milioni di risposte a parity_sign_shares.
        numeri = os.path.join(d, "numeri_tastiera.txt")
        n = 3_000_000
        with open(numeri, "w") as f:
            f.write(f"{n}\n")
            f.write("\n".join(str((i * 7919) % 20001 - 10000) for i in range(n)))
            f.write("\n")
        rif = cronometra(["cat", numeri])
        t = cronometra([os.path.join(BIN, "parity_sign_shares")], numeri)
        stdio = cronometra([os.path.join(d, "percentuali_stdio")], numeri)
        righe.append((f"parity_sign_shares, {n} risposte ({os.path.getsize(numeri) >> 20} MB letti,"
                      " domande scritte)", t, rif, stdio,
                      chiamate([os.path.join(BIN, "parity_sign_shares")], numeri)))

        # 3. File di dati grande: stored_total su un numeri.dat di ~200 MB.
        file_dati = os.path.join(d, "numeri.dat")
        with open(file_dati, "w") as f:
            blocco = "\n".join(str((i * 104729) % 2001 - 1000) for i in range(100000)) + "\n"
            while f.tell() < 200 << 20:
                f.write(blocco)
        rif = cronometra(["cat", file_dati])
        t = cronometra([os.path.join(BIN, "stored_total")], cartella=d)
        stdio = cronometra([os.path.join(d, "somma_stdio")], cartella=d)
        righe.append((f"stored_total, numeri.dat di {os.path.getsize(file_dati) >> 20} MB", t, rif, stdio,
                      chiamate([os.path.join(BIN, "stored_total")], cartella=d)))

        print(f"{'caso':<66} {'s':>6} {'cat s':>6} {'stdio s':>7} {'/cat':>6} {'/stdio':>6}  chiamate al sistema")
        for nome, t, rif, stdio, c in righe:
            print(f"{nome:<66} {t:6.3f} {rif:6.3f} {stdio:7.3f} {t / rif:6.1f} {t / stdio:6.2f}  {c}")
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    main()
