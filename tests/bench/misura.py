#!/usr/bin/env python3
"""Misura la velocita' degli esercizi su dati grandi (non e' una prova: stampa
una tabella, non fallisce mai per un tempo).

Uso: python3 tests/bench/misura.py [CARTELLA_ESEGUIBILI] [--giri N]
     (cartella predefinita: build/bin; giri predefiniti: 5)

Per ogni caso i comandi girano a turno, N giri, sugli stessi dati generati
qui: il programma, lo stesso ciclo scritto con la libreria C (fscanf, printf,
putchar, scanf con fflush), compilato qui con -O2; per i file di dati due
limiti, lo stesso lavoro scritto a mano in C senza controllare nulla (compilati
anche loro con -O2, devono dare la stessa uscita del programma); e dove ha
senso un pavimento, un comando di sistema che tocca gli stessi byte senza
capirli (wc -l sul file, cat del file, head -c dello stesso numero di byte).
L'uscita di ogni comando va in una pipe svuotata da cat; le risposte da
tastiera arrivano da una pipe riempita da cat. Si confrontano le mediane,
perche' la macchina puo' essere occupata da altro: contano i rapporti, non i
secondi. La memoria e' il massimo del resident set del programma (getrusage).
"""

import argparse
import hashlib
import itertools
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

# Gli stessi cicli con la libreria C. Ognuno legge e scrive come l'esercizio.
RIFERIMENTI = {
    "somma": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("numeri.dat", "r"); int x, somma = 0;
  while (fscanf(f, "%i", &x) == 1) somma += x;
  printf("\nsomma= %i", somma); return 0; }""",
    "crescente": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("dati.dat", "r"); int a, b, c = 1;
  if (fscanf(f, "%i", &a) != 1) return 0;
  while (fscanf(f, "%i", &b) == 1) { if (b < a) { c = 0; break; } a = b; }
  printf(c ? "Sequenza ordinata crescente" : "Sequenza non ordinata crescente"); return 0; }""",
    "voti": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("voti.dat", "r"); float v, mx, mn;
  if (fscanf(f, "%f", &v) != 1) return 0; mx = mn = v;
  while (fscanf(f, "%f", &v) == 1) { if (v > mx) mx = v; if (v < mn) mn = v; }
  printf("\nSufficienza massima = %.1f\nInsufficienza minima = %.1f", mx, mn); return 0; }""",
    "spesa": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("Clienti.txt", "r"); int n, t, tmin; float s, smin;
  if (fscanf(f, "%i", &n) != 1 || fscanf(f, "%i", &tmin) != 1 || fscanf(f, "%f", &smin) != 1) return 0;
  while (fscanf(f, "%i", &t) == 1 && fscanf(f, "%f", &s) == 1) if (s < smin) { smin = s; tmin = t; }
  printf("\nSpesa minima: %.2f\nNumero di tessera spesa minima: %i", smin, tmin); return 0; }""",
    "elenco": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("dati.dat", "r"); int x;
  while (fscanf(f, "%i", &x) == 1) printf("\nDato letto da file: %i", x);
  printf("\nTutti dati sono stati letti correttamente"); return 0; }""",
    "pari": r"""#include <stdio.h>
int main(void) { long long a, b, conta = 0, m;
  printf("\na--> "); fflush(stdout); scanf("%lli", &a);
  printf("\nb--> "); fflush(stdout); scanf("%lli", &b);
  for (m = a; a <= b; a++) if (a % 2 == 0) { printf("\n%lli", a); conta++; }
  printf("\nI numeri pari compresi fra %lli e %lli sono complessivamente %lli ", m, b, conta); return 0; }""",
    "griglia": r"""#include <stdio.h>
int main(void) { int N, M;
  printf("N--> "); fflush(stdout); scanf("%i", &N);
  printf("M--> "); fflush(stdout); scanf("%i", &M);
  for (int i = 0; i < N; i++) { for (int j = 0; j < M; j++) putchar('*'); putchar('\n'); } return 0; }""",
    "eta": r"""#include <stdio.h>
int main(void) { int eta; long long conta = 0, somma = 0;
  printf("\nInserisci eta' --> "); fflush(stdout); scanf("%i", &eta);
  while (eta > 0 && eta < 120) { somma += eta; conta++;
    printf("\nInserisci eta' --> "); fflush(stdout); scanf("%i", &eta); }
  printf("\nInserita persona con eta<=0\nEta media: %f", (float)somma / (float)conta); return 0; }""",
    "media_voti": r"""#include <stdio.h>
int main(void) { float voto, somma = 0; long long conta = 0;
  printf("\nInserisci il voto (0 per terminare)-->"); fflush(stdout); scanf("%f", &voto);
  while (voto != 0) { somma += voto; conta++;
    printf("\nInserisci il voto (0 per terminare)-->"); fflush(stdout); scanf("%f", &voto); }
  printf("\nNumero voti inseriti: %lli \nMedia: %.2f ", conta, somma / (float)conta); return 0; }""",
    "percentuali": r"""#include <stdio.h>
int main(void) { int n, x, pari = 0, dispari = 0, pos = 0, neg = 0;
  printf("\nQuanti numeri vuoi inserire? "); fflush(stdout); scanf("%i", &n);
  for (int i = 0; i < n; i++) { printf("\nInserisci il %i numero --> ", i + 1); fflush(stdout);
    scanf("%i", &x); if (x % 2 == 0) pari++; else dispari++; if (x < 0) neg++; else pos++; }
  printf("\nPercentuale pari: %.2f", (float)pari / (float)n * 100);
  printf("\nPercentuale dispari: %.2f", (float)dispari / (float)n * 100);
  printf("\nPercentuale positivi: %.2f", (float)pos / (float)n * 100);
  printf("\nPercentuale negativi: %.2f", (float)neg / (float)n * 100); return 0; }""",
}

# I limiti: lo stesso lavoro scritto a mano nel modo piu' semplice, senza
# nessun controllo della grammatica (solo cifre, segno e punto decimale, nessun
# numero troppo grande, nessun dato sbagliato, nessun indicatore di fine), con
# read a blocchi di 64 KiB. Sono due:
# - "in un ciclo": un solo ciclo su tutti i byte, ogni byte guardato una volta,
#   e per l'elenco le cifre copiate come sono in un buffer mandato con write.
#   Dice fin dove arriva un programma fatto tutto di un pezzo.
# - "a chiamate": il ciclo degli esercizi, una lettura per numero
#   (while (leggi(&x)) ...), con la lettura in linea e il punto in cui si e'
#   arrivati conservato fra una chiamata e l'altra; l'elenco scrive il valore
#   letto, cifra per cifra. E' la forma che i main.cpp devono mantenere:
#   nostro/limite a chiamate dice quanto costano i controlli, e un obiettivo
#   che neppure questo limite raggiunge non si raggiunge senza cambiare la
#   forma del ciclo o leggere piu' byte per istruzione.
TESTA_LIMITE = r"""#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
static char b[1 << 16];
static const float p10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
"""
LIMITI = {
    "somma_limite": r"""int main(void) { int fd = open("numeri.dat", O_RDONLY), somma = 0, x = 0, neg = 0, dentro = 0;
  for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;)
    for (ssize_t i = 0; i < n; i++) { unsigned d = (unsigned char)b[i] - '0';
      if (d < 10) { x = x * 10 + (int)d; dentro = 1; }
      else if (b[i] == '-') neg = 1;
      else if (dentro) { somma += neg ? -x : x; x = neg = dentro = 0; } }
  if (dentro) somma += neg ? -x : x;
  printf("\nsomma= %i", somma); return 0; }""",
    "crescente_limite": r"""static int a, primo = 1, c = 1;
static void numero(int x) { if (!primo && x < a) c = 0; a = x; primo = 0; }
int main(void) { int fd = open("dati.dat", O_RDONLY), x = 0, neg = 0, dentro = 0;
  for (ssize_t n; c && (n = read(fd, b, sizeof b)) > 0;)
    for (ssize_t i = 0; c && i < n; i++) { unsigned d = (unsigned char)b[i] - '0';
      if (d < 10) { x = x * 10 + (int)d; dentro = 1; }
      else if (b[i] == '-') neg = 1;
      else if (dentro) { numero(neg ? -x : x); x = neg = dentro = 0; } }
  if (dentro && c) numero(neg ? -x : x);
  printf(c ? "Sequenza ordinata crescente" : "Sequenza non ordinata crescente"); return 0; }""",
    "voti_limite": r"""static float mx, mn; static int primo = 1;
static void voto(int m, int k, int neg) { float v = (float)m / p10[k]; if (neg) v = -v;
  if (primo) { mx = mn = v; primo = 0; } if (v > mx) mx = v; if (v < mn) mn = v; }
int main(void) { int fd = open("voti.dat", O_RDONLY), m = 0, k = 0, punto = 0, neg = 0, dentro = 0;
  for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;)
    for (ssize_t i = 0; i < n; i++) { unsigned d = (unsigned char)b[i] - '0';
      if (d < 10) { m = m * 10 + (int)d; k += punto; dentro = 1; }
      else if (b[i] == '.') punto = 1;
      else if (b[i] == '-') neg = 1;
      else if (dentro) { voto(m, k, neg); m = k = punto = neg = dentro = 0; } }
  if (dentro) voto(m, k, neg);
  printf("\nSufficienza massima = %.1f\nInsufficienza minima = %.1f", mx, mn); return 0; }""",
    "spesa_limite": r"""static int campo, t, tmin; static float smin;
static void valore(int m, int k, int neg) {  /* il numero dei pagamenti, poi tessera e spesa */
  if (campo % 2) t = neg ? -m : m;
  else if (campo > 0) { float s = (float)m / p10[k]; if (neg) s = -s; if (campo == 2 || s < smin) { smin = s; tmin = t; } }
  campo++; }
int main(void) { int fd = open("Clienti.txt", O_RDONLY), m = 0, k = 0, punto = 0, neg = 0, dentro = 0;
  for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;)
    for (ssize_t i = 0; i < n; i++) { unsigned d = (unsigned char)b[i] - '0';
      if (d < 10) { m = m * 10 + (int)d; k += punto; dentro = 1; }
      else if (b[i] == '.') punto = 1;
      else if (b[i] == '-') neg = 1;
      else if (dentro) { valore(m, k, neg); m = k = punto = neg = dentro = 0; } }
  if (dentro) valore(m, k, neg);
  printf("\nSpesa minima: %.2f\nNumero di tessera spesa minima: %i", smin, tmin); return 0; }""",
    # Le cifre si copiano come sono, senza convertirle: scriverle costa meno
    # che ricavarle dal valore (cosi' il limite resta sotto qualunque programma).
    "elenco_limite": r"""static char u[1 << 16]; static size_t nu;
int main(void) { int fd = open("dati.dat", O_RDONLY), dentro = 0;
  for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;)
    for (ssize_t i = 0; i < n; i++) {
      if ((unsigned char)b[i] <= ' ') { dentro = 0; continue; }
      if (!dentro) { if (nu > sizeof u - 64) { write(1, u, nu); nu = 0; }
        memcpy(u + nu, "\nDato letto da file: ", 21); nu += 21; dentro = 1; }
      u[nu++] = b[i]; }
  if (nu > sizeof u - 64) { write(1, u, nu); nu = 0; }
  memcpy(u + nu, "\nTutti dati sono stati letti correttamente", 42); nu += 42; write(1, u, nu); return 0; }""",
}

TESTA_CHIAMATE = r"""#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
static const float p10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
static char b[(1 << 16) + 64]; static const char *i = b, *n = b; static int fd;
static void riempi(void) { size_t resto = (size_t)(n - i); memmove(b, i, resto); i = b; n = b + resto;
  ssize_t r = read(fd, b + resto, (1 << 16) - resto); if (r > 0) n += r; b[n - b] = 0; }
/* si tengono sempre 32 byte davanti: un numero non resta mai a meta' blocco */
static const char* prossimo(void) { if (n - i < 32) riempi();
  const char* p = i; while (*p == '\n' || *p == ' ') p++; return *p ? p : 0; }
static inline int leggi_intero(int* x) { const char* p = prossimo(); if (!p) return 0;
  int neg = *p == '-', v = 0; p += neg;
  while ((unsigned)(*p - '0') < 10) v = v * 10 + (*p++ - '0');
  *x = neg ? -v : v; i = p; return 1; }
static inline int leggi_decimale(float* x) { const char* p = prossimo(); if (!p) return 0;
  int neg = *p == '-', m = 0, k = 0; p += neg;
  while ((unsigned)(*p - '0') < 10) m = m * 10 + (*p++ - '0');
  if (*p == '.') for (p++; (unsigned)(*p - '0') < 10; k++) m = m * 10 + (*p++ - '0');
  float v = (float)m / p10[k]; *x = neg ? -v : v; i = p; return 1; }
"""
CHIAMATE = {
    "somma_chiamate": r"""int main(void) { int x, somma = 0; fd = open("numeri.dat", O_RDONLY);
  while (leggi_intero(&x)) somma += x;
  printf("\nsomma= %i", somma); return 0; }""",
    "crescente_chiamate": r"""int main(void) { int a, x, c = 1; fd = open("dati.dat", O_RDONLY);
  if (!leggi_intero(&a)) return 0;
  while (leggi_intero(&x)) { if (x < a) { c = 0; break; } a = x; }
  printf(c ? "Sequenza ordinata crescente" : "Sequenza non ordinata crescente"); return 0; }""",
    "voti_chiamate": r"""int main(void) { float v, mx, mn; fd = open("voti.dat", O_RDONLY);
  if (!leggi_decimale(&v)) return 0; mx = mn = v;
  while (leggi_decimale(&v)) { if (v > mx) mx = v; if (v < mn) mn = v; }
  printf("\nSufficienza massima = %.1f\nInsufficienza minima = %.1f", mx, mn); return 0; }""",
    "spesa_chiamate": r"""int main(void) { int n, t, tmin; float s, smin; fd = open("Clienti.txt", O_RDONLY);
  if (!leggi_intero(&n) || !leggi_intero(&tmin) || !leggi_decimale(&smin)) return 0;
  while (leggi_intero(&t) && leggi_decimale(&s)) if (s < smin) { smin = s; tmin = t; }
  printf("\nSpesa minima: %.2f\nNumero di tessera spesa minima: %i", smin, tmin); return 0; }""",
    "elenco_chiamate": r"""static char u[1 << 16]; static size_t nu;
static void scrivi(const char* t, size_t k) { if (nu + k > sizeof u) { write(1, u, nu); nu = 0; } memcpy(u + nu, t, k); nu += k; }
int main(void) { int x; fd = open("dati.dat", O_RDONLY);
  while (leggi_intero(&x)) { char c[12], *q = c + 12; unsigned v = x < 0 ? 0u - (unsigned)x : (unsigned)x;
    do *--q = (char)('0' + v % 10); while (v /= 10);
    if (x < 0) *--q = '-';
    scrivi("\nDato letto da file: ", 21); scrivi(q, (size_t)(c + 12 - q)); }
  scrivi("\nTutti dati sono stati letti correttamente", 42); write(1, u, nu); return 0; }""",
}

# Avvia un comando e ne misura tempo e memoria. Serve un processo piccolo fra
# Python e il comando: il massimo del resident set che getrusage riporta per un
# figlio comprende la memoria del padre al momento della fork.
CRONOMETRO = r"""#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
  struct timespec a, b; struct rusage uso; int stato;
  clock_gettime(CLOCK_MONOTONIC, &a);
  pid_t p = fork();
  if (p == 0) { freopen("/dev/null", "w", stderr); execvp(argv[1], argv + 1); _exit(127); }
  wait4(p, &stato, 0, &uso);
  clock_gettime(CLOCK_MONOTONIC, &b);
  fprintf(stderr, "%.6f %ld %d\n", (double)(b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9,
          uso.ru_maxrss, WIFEXITED(stato) ? WEXITSTATUS(stato) : 128);
  return 0; }"""

N = 10_000_000       # valori nei file grandi
RISPOSTE = 1_000_000  # risposte da tastiera


def compila(d):
    cc = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    limiti = [(nome, TESTA_LIMITE + sorgente) for nome, sorgente in LIMITI.items()]
    limiti += [(nome, TESTA_CHIAMATE + sorgente) for nome, sorgente in CHIAMATE.items()]
    for nome, sorgente in list(RIFERIMENTI.items()) + limiti + [("cronometro", CRONOMETRO)]:
        with open(os.path.join(d, nome + ".c"), "w") as f:
            f.write(sorgente)
        subprocess.run([cc, "-O2", "-o", os.path.join(d, nome), os.path.join(d, nome + ".c")], check=True)


def scrivi_righe(percorso, righe):
    """Una riga per valore, a blocchi: la memoria resta poca anche per 10^7 righe."""
    righe = iter(righe)
    with open(percorso, "w") as f:
        while blocco := list(itertools.islice(righe, 1 << 18)):
            f.write("\n".join(blocco) + "\n")


def genera(d):
    """I dati, sempre gli stessi: nessun caso dipende dal caso."""
    # numeri.dat: interi da -1000 a 1000 in ordine sparso; la somma resta piccola.
    scrivi_righe(os.path.join(d, "numeri.dat"), (str((i * 104729) % 2001 - 1000) for i in range(N)))
    # dati.dat: interi crescenti, da -5 milioni in su (letto anche dall'elenco).
    scrivi_righe(os.path.join(d, "dati.dat"), map(str, range(-N // 2, N - N // 2)))
    # voti.dat: voti da 0 a 10 a quarti, con due decimali.
    voti = [f"{k / 4:.2f}" for k in range(41)]
    scrivi_righe(os.path.join(d, "voti.dat"), (voti[(i * 7919) % 41] for i in range(N)))
    # Clienti.txt: N/2 pagamenti, tessera e spesa.
    spese = [f"{k / 4:.2f}" for k in range(4, 4000)]
    scrivi_righe(os.path.join(d, "Clienti.txt"),
                 itertools.chain([str(N // 2)], (f"{100000 + i} {spese[(i * 7919) % len(spese)]}" for i in range(N // 2))))
    # Risposte da tastiera: eta' da 1 a 119, voti, numeri qualsiasi; poi la sentinella.
    scrivi_righe(os.path.join(d, "eta.txt"), [str(1 + (i * 37) % 119) for i in range(RISPOSTE)] + ["0"])
    scrivi_righe(os.path.join(d, "voti.txt"), [voti[1 + (i * 7) % 40] for i in range(RISPOSTE)] + ["0"])
    scrivi_righe(os.path.join(d, "numeri.txt"),
                 [str(RISPOSTE)] + [str((i * 7919) % 20001 - 10000) for i in range(RISPOSTE)])
    scrivi_righe(os.path.join(d, "pari.txt"), ["0", str(10 ** 8)])
    scrivi_righe(os.path.join(d, "griglia.txt"), ["10000", "10000"])
    # Gli stessi byte che scrive star_grid, per head -c.
    with open(os.path.join(d, "griglia.out"), "wb") as f:
        f.write(b"N--> M--> ")
        riga = b"*" * 10000 + b"\n"
        for _ in range(10):
            f.write(riga * 1000)


def impronta(argv, cartella):
    """L'impronta di quello che un comando scrive, letta a pezzi: l'uscita puo' essere lunga."""
    h = hashlib.sha256()
    with subprocess.Popen(argv, stdout=subprocess.PIPE, cwd=cartella) as p:
        while pezzo := p.stdout.read(1 << 20):
            h.update(pezzo)
    return h.hexdigest()


class Comando:
    def __init__(self, argv, ingresso=None):
        self.argv = argv
        self.ingresso = ingresso  # file mandato da cat attraverso una pipe, o nulla
        self.tempi = []
        self.memoria = 0  # KB


def esegui(c, cartella):
    """Un'esecuzione: secondi dall'avvio alla fine del processo misurato."""
    nulla = os.open(os.devnull, os.O_RDWR)
    uscita_r, uscita_w = os.pipe()
    scarico = subprocess.Popen(["cat"], stdin=uscita_r, stdout=nulla)
    os.close(uscita_r)
    fonte = None
    ingresso = nulla
    if c.ingresso:
        ingresso_r, ingresso_w = os.pipe()
        fonte = subprocess.Popen(["cat", c.ingresso], stdout=ingresso_w, stdin=nulla)
        os.close(ingresso_w)
        ingresso = ingresso_r
    p = subprocess.run([os.path.join(cartella, "cronometro"), *c.argv], stdin=ingresso, stdout=uscita_w,
                       stderr=subprocess.PIPE, cwd=cartella, check=True)
    t, memoria, stato = p.stderr.split()
    os.close(uscita_w)
    if c.ingresso:
        os.close(ingresso)
        fonte.wait()
    scarico.wait()
    os.close(nulla)
    if stato != b"0":
        sys.exit(f"{' '.join(c.argv)}: stato {stato.decode()}")
    c.tempi.append(float(t))
    c.memoria = max(c.memoria, int(memoria))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("bin", nargs="?", default="build/bin")
    ap.add_argument("--giri", type=int, default=5)
    args = ap.parse_args()
    bin_ = os.path.abspath(args.bin)
    d = tempfile.mkdtemp()
    try:
        print("Compilo i cicli con la libreria C e genero i dati...", file=sys.stderr)
        compila(d)
        genera(d)
        mb = lambda nome: os.path.getsize(os.path.join(d, nome)) / 1e6
        p = lambda nome: os.path.join(bin_, nome)
        r = lambda nome: os.path.join(d, nome)
        wc = lambda nome: Comando(["wc", "-l", nome])
        # i due limiti di un caso: in un ciclo e a chiamate
        lim = lambda nome: (Comando([r(nome + "_limite")]), Comando([r(nome + "_chiamate")]))
        elenco, elenco_c, elenco_l = Comando([p("value_lister")]), Comando([r("elenco")]), lim("elenco")
        with open(r("elenco.out"), "wb") as f:
            subprocess.run([p("value_lister")], stdout=f, cwd=d, check=True)
        # (caso, programma, ciclo C, limiti, pavimento, obiettivo C/nostro minimo, nostro/pavimento massimo)
        casi = [
            (f"`stored_total`, 10^7 interi ({mb('numeri.dat'):.0f} MB)",
             Comando([p("stored_total")]), Comando([r("somma")]), lim("somma"), wc("numeri.dat"), 10, 5),
            (f"`ascending_check`, ordinato, 10^7 interi ({mb('dati.dat'):.0f} MB)",
             Comando([p("ascending_check")]), Comando([r("crescente")]), lim("crescente"), wc("dati.dat"), 10, 5),
            (f"`grade_extremes`, 10^7 voti ({mb('voti.dat'):.0f} MB)",
             Comando([p("grade_extremes")]), Comando([r("voti")]), lim("voti"), wc("voti.dat"), 10, 5),
            (f"`lowest_spend`, 5·10^6 pagamenti, 10^7 valori ({mb('Clienti.txt'):.0f} MB)",
             Comando([p("lowest_spend")]), Comando([r("spesa")]), lim("spesa"), wc("Clienti.txt"), 10, 5),
            (f"`value_lister`, 10^7 interi ({mb('dati.dat'):.0f} MB letti)", elenco, elenco_c, elenco_l,
             Comando(["cat", "dati.dat"]), 8, 4),
            # Lo stesso caso contro cat dei byte che scrive: il limite della pipe.
            (f"`value_lister`, gli stessi byte scritti da cat ({mb('elenco.out'):.0f} MB)", elenco, elenco_c,
             elenco_l, Comando(["cat", "elenco.out"]), None, None),
            ("`even_in_range` da 0 a 10^8",
             Comando([p("even_in_range")], r("pari.txt")), Comando([r("pari")], r("pari.txt")), None, None, 6, None),
            (f"`star_grid` 10^4 × 10^4 ({mb('griglia.out'):.0f} MB scritti)",
             Comando([p("star_grid")], r("griglia.txt")), Comando([r("griglia")], r("griglia.txt")), None,
             Comando(["head", "-c", str(os.path.getsize(r("griglia.out"))), "griglia.out"]), None, 1.2),
            ("`mean_age`, 10^6 risposte da una pipe",
             Comando([p("mean_age")], r("eta.txt")), Comando([r("eta")], r("eta.txt")), None, None, 10, None),
            ("`mark_average`, 10^6 risposte da una pipe",
             Comando([p("mark_average")], r("voti.txt")), Comando([r("media_voti")], r("voti.txt")), None, None, 10, None),
            ("`parity_sign_shares`, 10^6 risposte da una pipe",
             Comando([p("parity_sign_shares")], r("numeri.txt")), Comando([r("percentuali")], r("numeri.txt")),
             None, None, 10, None),
        ]
        # Un limite che non fa lo stesso lavoro non sarebbe un limite.
        for nome, nostro, _, limiti, _, _, _ in casi:
            for limite in limiti or ():
                if impronta(nostro.argv, d) != impronta(limite.argv, d):
                    sys.exit(f"{nome}: {limite.argv[0]} non scrive quello che scrive il programma")
        for giro in range(args.giri):
            print(f"Giro {giro + 1} di {args.giri}...", file=sys.stderr)
            fatti = set()  # un comando che serve a due righe gira una volta per giro
            for _, nostro, stdio, limiti, pavimento, _, _ in casi:
                comandi = [c for c in (nostro, stdio, *(limiti or ()), pavimento) if c and id(c) not in fatti]
                fatti.update(id(c) for c in comandi)
                # a turno: ogni comando gira per primo in un giro diverso
                for c in comandi[giro % len(comandi):] + comandi[:giro % len(comandi)]:
                    esegui(c, d)

        sec = lambda c: statistics.median(c.tempi)
        print(f"\nMediane di {args.giri} giri, processi interi, uscita in una pipe svuotata da cat.\n")
        print("| caso | nostro | ciclo C | C/nostro | pavimento | nostro/pavimento | memoria | obiettivo | raggiunto |")
        print("|---|---|---|---|---|---|---|---|---|")
        limite_mb = 4
        for nome, nostro, stdio, limiti, pavimento, min_c, max_pav in casi:
            t = sec(nostro)
            rc = sec(stdio) / t
            obiettivi, ok = [], True
            chiamate = limiti[1] if limiti else None
            mancati_dal_limite = []  # gli obiettivi che neppure il limite a chiamate raggiunge
            if min_c:
                obiettivi.append(f"C/nostro ≥ {min_c}")
                ok = ok and rc >= min_c
                if chiamate and sec(stdio) / sec(chiamate) < min_c:
                    mancati_dal_limite.append(f"C/limite {sec(stdio) / sec(chiamate):.1f}×")
            cella_pav = cella_rap = ""
            if pavimento:
                rp = t / sec(pavimento)
                cella_pav = f"`{' '.join(pavimento.argv[:-1])}` {sec(pavimento):.3f} s"
                cella_rap = f"{rp:.2f}×"
                if max_pav:
                    obiettivi.append(f"nostro/pavimento ≤ {max_pav}")
                    ok = ok and rp <= max_pav
                    if chiamate and sec(chiamate) / sec(pavimento) > max_pav:
                        mancati_dal_limite.append(f"limite/pavimento {sec(chiamate) / sec(pavimento):.2f}×")
            memoria = nostro.memoria / 1024
            if obiettivi:
                obiettivi.append(f"memoria < {limite_mb} MB")
                ok = ok and memoria < limite_mb
                esito = "sì" if ok else "**no**"
                if not ok and mancati_dal_limite:
                    esito += " (neanche il limite a chiamate: " + ", ".join(mancati_dal_limite) + ")"
            else:
                obiettivi, esito = ["(solo per confronto)"], "—"
            print(f"| {nome} | {t:.3f} s | {sec(stdio):.3f} s | {rc:.1f}× | {cella_pav} | {cella_rap} "
                  f"| {memoria:.1f} MB | {', '.join(obiettivi)} | {esito} |")

        print("\nI limiti: lo stesso lavoro in C senza controlli, in un solo ciclo sui byte "
              "oppure con una lettura per numero come negli esercizi.\n")
        print("| caso | nostro | limite in un ciclo | C/limite | nostro/limite "
              "| limite a chiamate | C/limite | nostro/limite |")
        print("|---|---|---|---|---|---|---|---|")
        visti = set()
        for nome, nostro, stdio, limiti, _, _, _ in casi:
            if not limiti or id(limiti) in visti:
                continue
            visti.add(id(limiti))
            t = sec(nostro)
            celle = [f"{sec(l):.3f} s | {sec(stdio) / sec(l):.1f}× | {t / sec(l):.2f}×" for l in limiti]
            print(f"| {nome.split(',')[0]} | {t:.3f} s | {' | '.join(celle)} |")
    finally:
        shutil.rmtree(d, ignore_errors=True)


if __name__ == "__main__":
    main()
