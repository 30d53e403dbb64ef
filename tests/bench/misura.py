#!/usr/bin/env python3
"""Misura la velocita' degli esercizi su dati grandi (non e' una prova: stampa
una tabella, non fallisce mai per un tempo).

Uso: python3 tests/bench/misura.py [CARTELLA_ESEGUIBILI] [--giri N]
     python3 tests/bench/misura.py [CARTELLA_ESEGUIBILI] --prova
     (cartella predefinita: build/bin; giri predefiniti: 5)

Per ogni caso i comandi girano a turno, N giri, sugli stessi dati generati
qui: il programma, lo stesso ciclo scritto con la libreria C (fscanf, printf,
putchar, scanf con fflush), compilato qui con -O2; per i file di dati due
limiti, lo stesso lavoro scritto a mano in C senza controllare nulla (compilati
anche loro con -O2); e un pavimento, un comando di sistema che tocca gli stessi
byte senza capirli (wc -l sul file o sulle risposte, cat del file, head -c
dello stesso numero di byte). I dati sono come quelli veri: segni e lunghezze
dei numeri mescolati a caso, qualche intero in ottale o in esadecimale.

Ogni comando, pavimento compreso, gira allo stesso modo: l'uscita va in una
pipe svuotata da cat, le risposte da tastiera arrivano da una pipe riempita da
cat. Si confrontano le mediane, perche' la macchina puo' essere occupata da
altro: contano i rapporti, non i secondi. La memoria e' il massimo del
resident set del programma (getrusage). Il ciclo C e i limiti devono scrivere
proprio quello che scrive il programma, o la misura si ferma.

Con --prova non si misura nulla: su dati piccoli, fatti allo stesso modo, si
controlla solo che ogni ciclo C e ogni limite scriva quello che scrive il
programma (una prova veloce, fra quelle di ctest). Le domande dei cicli C
vengono dai casi degli esercizi (casi.txt), gli altri testi stanno tutti in
TESTI: se un esercizio cambia un testo, la prova se ne accorge.
"""

import argparse
import hashlib
import itertools
import os
import random
import shutil
import statistics
import string
import subprocess
import sys
import tempfile

RADICE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(RADICE, "verificatore"))  # il modello dei casi
from modello import CODIFICA, casi_dell_esercizio  # noqa: E402


def domande(nome, quante):
    """Le prime domande di un esercizio: quello che scrive prima di ognuna delle
    prime risposte, nel primo dei suoi casi."""
    passi = casi_dell_esercizio(nome)[0].passi
    return [uscita.decode(CODIFICA) for uscita, _ in passi[:quante]]


# I testi dei risultati, come li scrivono gli esercizi (formati di printf).
TESTI = {
    "SOMMA": "\nsomma= %i",
    "ORDINATA": "Sequenza ordinata crescente",
    "NON_ORDINATA": "Sequenza non ordinata crescente",
    "VOTI_ESTREMI": "\nSufficienza massima = %.1f\nInsufficienza minima = %.1f",
    "SPESA_MINIMA": "\nSpesa minima: %.2f\nNumero di tessera spesa minima: %i",
    "DATO": "\nDato letto da file: ",
    "TUTTI": "\nTutti dati sono stati letti correttamente",
    "PARI_FINE": "\nI numeri pari compresi fra %lli e %lli sono complessivamente %lli ",
    "ETA_FINE": "\nInserita persona con eta<=0\nEta media: %f",
    "VOTI_FINE": "\nNumero voti inseriti: %lli \nMedia: %.2f ",
    "PERCENTUALI": "\nPercentuale pari: %.2f\nPercentuale dispari: %.2f"
                   "\nPercentuale positivi: %.2f\nPercentuale negativi: %.2f",
}


def letterale_c(testo):
    """Il testo come stringa del C, byte per byte."""
    speciali = {ord("\n"): "\\n", ord('"'): '\\"', ord("\\"): "\\\\"}
    return '"' + "".join(speciali.get(b) or (chr(b) if 32 <= b < 127 else f"\\{b:03o}")
                         for b in testo.encode(CODIFICA)) + '"'


def testi_c():
    """Tutti i testi dei programmi C, come stringhe del C: le domande dai casi
    degli esercizi, il resto da TESTI."""
    pari_a, pari_b = domande("even_in_range", 2)
    griglia_n, griglia_m = domande("star_grid", 2)
    quanti, il_primo = domande("parity_sign_shares", 2)
    t = dict(TESTI, PARI_A=pari_a, PARI_B=pari_b, GRIGLIA_N=griglia_n, GRIGLIA_M=griglia_m,
             ETA=domande("mean_age", 1)[0], VOTO=domande("mark_average", 1)[0], QUANTI=quanti,
             IL_NUMERO=il_primo.replace("%", "%%").replace(" 1 ", " %i ", 1))
    return {nome: letterale_c(testo) for nome, testo in t.items()}


# Gli stessi cicli con la libreria C. Ognuno legge e scrive come l'esercizio;
# al posto di $NOME va il testo NOME di testi_c().
RIFERIMENTI = {
    "somma": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("numeri.dat", "r"); int x, somma = 0;
  while (fscanf(f, "%i", &x) == 1) somma += x;
  printf($SOMMA, somma); return 0; }""",
    "crescente": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("dati.dat", "r"); int a, b, c = 1;
  if (fscanf(f, "%i", &a) != 1) return 0;
  while (fscanf(f, "%i", &b) == 1) { if (b < a) { c = 0; break; } a = b; }
  fputs(c ? $ORDINATA : $NON_ORDINATA, stdout); return 0; }""",
    "voti": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("voti.dat", "r"); float v, mx, mn;
  if (fscanf(f, "%f", &v) != 1) return 0; mx = mn = v;
  while (fscanf(f, "%f", &v) == 1) { if (v > mx) mx = v; if (v < mn) mn = v; }
  printf($VOTI_ESTREMI, mx, mn); return 0; }""",
    "spesa": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("Clienti.txt", "r"); int n, t, tmin; float s, smin;
  if (fscanf(f, "%i", &n) != 1 || fscanf(f, "%i", &tmin) != 1 || fscanf(f, "%f", &smin) != 1) return 0;
  while (fscanf(f, "%i", &t) == 1 && fscanf(f, "%f", &s) == 1) if (s < smin) { smin = s; tmin = t; }
  printf($SPESA_MINIMA, smin, tmin); return 0; }""",
    "elenco": r"""#include <stdio.h>
int main(void) { FILE* f = fopen("dati.dat", "r"); int x;
  while (fscanf(f, "%i", &x) == 1) printf($DATO "%i", x);
  fputs($TUTTI, stdout); return 0; }""",
    "pari": r"""#include <stdio.h>
int main(void) { long long a, b, conta = 0, m;
  fputs($PARI_A, stdout); fflush(stdout); scanf("%lli", &a);
  fputs($PARI_B, stdout); fflush(stdout); scanf("%lli", &b);
  for (m = a; a <= b; a++) if (a % 2 == 0) { printf("\n%lli", a); conta++; }
  printf($PARI_FINE, m, b, conta); return 0; }""",
    "griglia": r"""#include <stdio.h>
int main(void) { int N, M;
  fputs($GRIGLIA_N, stdout); fflush(stdout); scanf("%i", &N);
  fputs($GRIGLIA_M, stdout); fflush(stdout); scanf("%i", &M);
  for (int i = 0; i < N; i++) { for (int j = 0; j < M; j++) putchar('*'); putchar('\n'); } return 0; }""",
    "eta": r"""#include <stdio.h>
int main(void) { int eta; long long conta = 0, somma = 0;
  fputs($ETA, stdout); fflush(stdout); scanf("%i", &eta);
  while (eta > 0 && eta < 120) { somma += eta; conta++;
    fputs($ETA, stdout); fflush(stdout); scanf("%i", &eta); }
  printf($ETA_FINE, (float)somma / (float)conta); return 0; }""",
    "media_voti": r"""#include <stdio.h>
int main(void) { float voto, somma = 0; long long conta = 0;
  fputs($VOTO, stdout); fflush(stdout); scanf("%f", &voto);
  while (voto != 0) { somma += voto; conta++;
    fputs($VOTO, stdout); fflush(stdout); scanf("%f", &voto); }
  printf($VOTI_FINE, conta, somma / (float)conta); return 0; }""",
    "percentuali": r"""#include <stdio.h>
int main(void) { int n, x, pari = 0, dispari = 0, pos = 0, neg = 0;
  fputs($QUANTI, stdout); fflush(stdout); scanf("%i", &n);
  for (int i = 0; i < n; i++) { printf($IL_NUMERO, i + 1); fflush(stdout);
    scanf("%i", &x); if (x % 2 == 0) pari++; else dispari++; if (x < 0) neg++; else pos++; }
  printf($PERCENTUALI, (float)pari / (float)n * 100, (float)dispari / (float)n * 100,
         (float)pos / (float)n * 100, (float)neg / (float)n * 100); return 0; }""",
}

# I limiti: lo stesso lavoro scritto a mano nel modo piu' semplice, senza
# nessun controllo (nessun numero troppo grande, nessun dato sbagliato, nessun
# indicatore di fine), con read a blocchi di 64 KiB; la grammatica e' solo
# quella che i dati usano: cifre, il segno meno, il punto decimale e, per gli
# interi, lo 0 dell'ottale e lo 0x dell'esadecimale. Sono due:
# - "in un ciclo": un solo ciclo su tutti i byte, ogni byte guardato una volta,
#   e per l'elenco le cifre copiate come sono in un buffer mandato con write
#   (convertite solo quelle in ottale o in esadecimale).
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
/* un byte di un intero: una cifra nella base (8 dopo uno 0 iniziale, 16 dopo 0x), il segno o la x */
#define BYTE_INTERO(c, d, x, base, neg, dentro) \
  if (d < 10) { if (!dentro && d == 0) base = 8; x = x * base + d; dentro = 1; } \
  else if (c == '-') neg = 1; \
  else if ((c | 32) == 'x') base = 16; \
  else if (base == 16 && (c | 32) - 'a' < 6u) x = x * 16 + (c | 32) - 'a' + 10;
"""
LIMITI = {
    "somma_limite": r"""int main(void) { int fd = open("numeri.dat", O_RDONLY), somma = 0, neg = 0, dentro = 0; unsigned x = 0, base = 10;
  for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;)
    for (ssize_t i = 0; i < n; i++) { unsigned c = (unsigned char)b[i], d = c - '0';
      BYTE_INTERO(c, d, x, base, neg, dentro)
      else if (dentro) { somma += (int)(neg ? 0u - x : x); x = neg = dentro = 0; base = 10; } }
  if (dentro) somma += (int)(neg ? 0u - x : x);
  printf($SOMMA, somma); return 0; }""",
    "crescente_limite": r"""static int a, primo = 1, c = 1;
static void numero(int x) { if (!primo && x < a) c = 0; a = x; primo = 0; }
int main(void) { int fd = open("dati.dat", O_RDONLY), neg = 0, dentro = 0; unsigned x = 0, base = 10;
  for (ssize_t n; c && (n = read(fd, b, sizeof b)) > 0;)
    for (ssize_t i = 0; c && i < n; i++) { unsigned y = (unsigned char)b[i], d = y - '0';
      BYTE_INTERO(y, d, x, base, neg, dentro)
      else if (dentro) { numero((int)(neg ? 0u - x : x)); x = neg = dentro = 0; base = 10; } }
  if (dentro && c) numero((int)(neg ? 0u - x : x));
  fputs(c ? $ORDINATA : $NON_ORDINATA, stdout); return 0; }""",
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
  printf($VOTI_ESTREMI, mx, mn); return 0; }""",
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
  printf($SPESA_MINIMA, smin, tmin); return 0; }""",
    # Le cifre si copiano come sono, senza convertirle: scriverle costa meno
    # che ricavarle dal valore (cosi' il limite resta sotto qualunque programma).
    # Solo un numero che comincia con 0 (ottale o esadecimale) si converte.
    "elenco_limite": r"""static char u[1 << 16]; static size_t nu;
static void converti(unsigned x) { char c[12], *q = c + 12;
  do *--q = (char)('0' + x % 10); while (x /= 10);
  memcpy(u + nu, q, (size_t)(c + 12 - q)); nu += (size_t)(c + 12 - q); }
int main(void) { int fd = open("dati.dat", O_RDONLY), dentro = 0, inizio = 0; unsigned x = 0, base = 0;
  for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;)
    for (ssize_t i = 0; i < n; i++) { unsigned c = (unsigned char)b[i], d = c - '0';
      if (c <= ' ') { if (base) converti(x); dentro = 0; base = x = 0; continue; }
      if (!dentro) { if (nu > sizeof u - 64) { write(1, u, nu); nu = 0; }
        memcpy(u + nu, $DATO, sizeof $DATO - 1); nu += sizeof $DATO - 1; dentro = inizio = 1; }
      if (base) { if (d < 10) x = x * base + d; else if ((c | 32) == 'x') base = 16; else x = x * 16 + (c | 32) - 'a' + 10; continue; }
      if (inizio && d == 0) { base = 8; continue; }
      inizio = c == '-';
      u[nu++] = (char)c; }
  if (base) converti(x);
  if (nu > sizeof u - 64) { write(1, u, nu); nu = 0; }
  memcpy(u + nu, $TUTTI, sizeof $TUTTI - 1); nu += sizeof $TUTTI - 1; write(1, u, nu); return 0; }""",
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
  int neg = *p == '-'; unsigned v = 0, d; p += neg;
  if (*p != '0') while ((d = (unsigned)(*p - '0')) < 10) { v = v * 10 + d; p++; }
  else if ((p[1] | 32) != 'x') while ((d = (unsigned)(*p - '0')) < 8) { v = v * 8 + d; p++; }
  else for (p += 2;; p++) { unsigned l = (unsigned)((*p | 32) - 'a');
    if ((d = (unsigned)(*p - '0')) < 10) v = v * 16 + d; else if (l < 6) v = v * 16 + l + 10; else break; }
  *x = (int)(neg ? 0u - v : v); i = p; return 1; }
static inline int leggi_decimale(float* x) { const char* p = prossimo(); if (!p) return 0;
  int neg = *p == '-', m = 0, k = 0; p += neg;
  while ((unsigned)(*p - '0') < 10) m = m * 10 + (*p++ - '0');
  if (*p == '.') for (p++; (unsigned)(*p - '0') < 10; k++) m = m * 10 + (*p++ - '0');
  float v = (float)m / p10[k]; *x = neg ? -v : v; i = p; return 1; }
"""
CHIAMATE = {
    "somma_chiamate": r"""int main(void) { int x, somma = 0; fd = open("numeri.dat", O_RDONLY);
  while (leggi_intero(&x)) somma += x;
  printf($SOMMA, somma); return 0; }""",
    "crescente_chiamate": r"""int main(void) { int a, x, c = 1; fd = open("dati.dat", O_RDONLY);
  if (!leggi_intero(&a)) return 0;
  while (leggi_intero(&x)) { if (x < a) { c = 0; break; } a = x; }
  fputs(c ? $ORDINATA : $NON_ORDINATA, stdout); return 0; }""",
    "voti_chiamate": r"""int main(void) { float v, mx, mn; fd = open("voti.dat", O_RDONLY);
  if (!leggi_decimale(&v)) return 0; mx = mn = v;
  while (leggi_decimale(&v)) { if (v > mx) mx = v; if (v < mn) mn = v; }
  printf($VOTI_ESTREMI, mx, mn); return 0; }""",
    "spesa_chiamate": r"""int main(void) { int n, t, tmin; float s, smin; fd = open("Clienti.txt", O_RDONLY);
  if (!leggi_intero(&n) || !leggi_intero(&tmin) || !leggi_decimale(&smin)) return 0;
  while (leggi_intero(&t) && leggi_decimale(&s)) if (s < smin) { smin = s; tmin = t; }
  printf($SPESA_MINIMA, smin, tmin); return 0; }""",
    "elenco_chiamate": r"""static char u[1 << 16]; static size_t nu;
static void scrivi(const char* t, size_t k) { if (nu + k > sizeof u) { write(1, u, nu); nu = 0; } memcpy(u + nu, t, k); nu += k; }
int main(void) { int x; fd = open("dati.dat", O_RDONLY);
  while (leggi_intero(&x)) { char c[12], *q = c + 12; unsigned v = x < 0 ? 0u - (unsigned)x : (unsigned)x;
    do *--q = (char)('0' + v % 10); while (v /= 10);
    if (x < 0) *--q = '-';
    scrivi($DATO, sizeof $DATO - 1); scrivi(q, (size_t)(c + 12 - q)); }
  scrivi($TUTTI, sizeof $TUTTI - 1); write(1, u, nu); return 0; }""",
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


class Misure:
    """Quanto sono grandi i dati: quelli veri per la misura, piccoli per --prova."""

    def __init__(self, prova):
        self.valori = 2000 if prova else 10_000_000  # valori nei file grandi
        self.risposte = 300 if prova else 1_000_000  # risposte da tastiera
        self.pari_fino_a = 1000 if prova else 10 ** 8  # l'intervallo di even_in_range
        self.lato = 40 if prova else 10_000  # la griglia di star_grid


def compila(d):
    cc = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    t = testi_c()
    limiti = [(nome, TESTA_LIMITE + sorgente) for nome, sorgente in LIMITI.items()]
    limiti += [(nome, TESTA_CHIAMATE + sorgente) for nome, sorgente in CHIAMATE.items()]
    for nome, sorgente in list(RIFERIMENTI.items()) + limiti:
        with open(os.path.join(d, nome + ".c"), "w") as f:
            f.write(string.Template(sorgente).substitute(t))
    with open(os.path.join(d, "cronometro.c"), "w") as f:
        f.write(CRONOMETRO)
    for nome in list(RIFERIMENTI) + [n for n, _ in limiti] + ["cronometro"]:
        subprocess.run([cc, "-O2", "-o", os.path.join(d, nome), os.path.join(d, nome + ".c")], check=True)


def scrivi_righe(percorso, righe):
    """Una riga per valore, a blocchi: la memoria resta poca anche per 10^7 righe."""
    righe = iter(righe)
    with open(percorso, "w") as f:
        while blocco := list(itertools.islice(righe, 1 << 18)):
            f.write("\n".join(blocco) + "\n")


POTENZE = [10 ** k for k in range(1, 10)]


def interi(caso, quanti):
    """Interi con il segno a caso e da 1 a 9 cifre, quante a caso."""
    for _ in range(quanti):
        x = caso.getrandbits(40)
        v = (x >> 5) % POTENZE[x % 9]
        yield -v if x & 16 else v


def come_in_un_file(caso, valori):
    """Gli interi scritti come in un file vero: in decimale, e circa uno su cento
    in ottale o in esadecimale (mai lo zero, che con il segno sarebbe -0)."""
    for v in valori:
        x = caso.getrandbits(8)
        if x >= 3 or v == 0:
            yield str(v)
        else:
            yield ("-" if v < 0 else "") + ("0%o" if x == 0 else "0x%x" if x == 1 else "0X%X") % abs(v)


def somma_nei_32_bit(valori):
    """Gli stessi valori, con il segno cambiato quando la somma uscirebbe da
    +-2*10^9: il totale di stored_total resta un int."""
    somma = 0
    for v in valori:
        if abs(somma + v) > 2 * 10 ** 9:
            v = -v
        somma += v
        yield v


def decimale(caso, centesimi):
    """Un decimale con due cifre dopo il punto, una, o nessuna se bastano."""
    testo = f"{centesimi // 100}.{centesimi % 100:02d}"
    return testo if caso.getrandbits(1) else testo.rstrip("0").rstrip(".")


def genera(d, m):
    """I dati, sempre gli stessi (il seme e' fisso): segni, lunghezze e basi
    mescolati come in un file vero. Ogni file di interi e' in una cartella sua,
    con il nome che il programma cerca."""
    caso = random.Random(2026)
    os.makedirs(os.path.join(d, "value_lister"))
    # numeri.dat: interi qualsiasi, con la somma che resta nei 32 bit.
    scrivi_righe(os.path.join(d, "numeri.dat"),
                 come_in_un_file(caso, somma_nei_32_bit(interi(caso, m.valori))))
    # dati.dat di ascending_check: gli stessi interi, in ordine crescente.
    scrivi_righe(os.path.join(d, "dati.dat"), come_in_un_file(caso, sorted(interi(caso, m.valori))))
    # dati.dat di value_lister: interi qualsiasi.
    scrivi_righe(os.path.join(d, "value_lister", "dati.dat"), come_in_un_file(caso, interi(caso, m.valori)))
    # voti.dat: voti da 0 a 10 a quarti, scritti come capita (7, 6.5, 5.25, 8.00).
    scrivi_righe(os.path.join(d, "voti.dat"), (decimale(caso, 25 * caso.randrange(41)) for _ in range(m.valori)))
    # Clienti.txt: m.valori/2 pagamenti, tessere da 1 a 9 cifre e spese fino a 9999.99.
    scrivi_righe(os.path.join(d, "Clienti.txt"),
                 itertools.chain([str(m.valori // 2)],
                                 (f"{abs(t) + 1} {decimale(caso, caso.randrange(1, 1000000))}"
                                  for t in interi(caso, m.valori // 2))))
    # Risposte da tastiera: eta' da 1 a 119, voti, interi qualsiasi; poi la sentinella.
    scrivi_righe(os.path.join(d, "eta.txt"), [str(caso.randrange(1, 120)) for _ in range(m.risposte)] + ["0"])
    scrivi_righe(os.path.join(d, "voti.txt"),
                 [decimale(caso, 25 * caso.randrange(1, 41)) for _ in range(m.risposte)] + ["0"])
    scrivi_righe(os.path.join(d, "numeri.txt"),
                 itertools.chain([str(m.risposte)], come_in_un_file(caso, interi(caso, m.risposte))))
    scrivi_righe(os.path.join(d, "pari.txt"), ["0", str(m.pari_fino_a)])
    scrivi_righe(os.path.join(d, "griglia.txt"), [str(m.lato), str(m.lato)])


class Comando:
    def __init__(self, argv, ingresso=None, cartella=""):
        self.argv = argv
        self.ingresso = ingresso  # file mandato da cat attraverso una pipe, o nulla
        self.cartella = cartella  # dove gira, dentro quella dei dati
        self.tempi = []
        self.memoria = 0  # KB

    def riga(self):
        """Il comando come lo si scriverebbe, con la pipe delle risposte."""
        testo = " ".join([os.path.basename(self.argv[0]), *self.argv[1:]])
        return f"cat {os.path.basename(self.ingresso)} | {testo}" if self.ingresso else testo


def uscita(c, d, tutta=False):
    """L'impronta e la lunghezza di quello che un comando scrive (letto a pezzi:
    puo' essere lungo), o con tutta=True l'uscita stessa."""
    h, n, pezzi = hashlib.sha256(), 0, []
    with open(c.ingresso or os.devnull, "rb") as ingresso, \
            subprocess.Popen(c.argv, stdin=ingresso, stdout=subprocess.PIPE,
                             cwd=os.path.join(d, c.cartella)) as p:
        while pezzo := p.stdout.read(1 << 20):
            h.update(pezzo)
            n += len(pezzo)
            if tutta:
                pezzi.append(pezzo)
    return b"".join(pezzi) if tutta else (h.hexdigest(), n)


def esegui(c, d):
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
    p = subprocess.run([os.path.join(d, "cronometro"), *c.argv], stdin=ingresso, stdout=uscita_w,
                       stderr=subprocess.PIPE, cwd=os.path.join(d, c.cartella), check=True)
    t, memoria, stato = p.stderr.split()
    os.close(uscita_w)
    if c.ingresso:
        os.close(ingresso)
        fonte.wait()
    scarico.wait()
    os.close(nulla)
    if stato != b"0":
        sys.exit(f"{c.riga()}: stato {stato.decode()}")
    c.tempi.append(float(t))
    c.memoria = max(c.memoria, int(memoria))


def prepara(bin_, d, m):
    """Compila, genera i dati e rende i casi: (nome, programma, ciclo C, limiti,
    pavimento, obiettivo C/nostro minimo, obiettivo nostro/pavimento massimo)."""
    compila(d)
    genera(d, m)
    mb = lambda nome: os.path.getsize(os.path.join(d, nome)) / 1e6
    p = lambda nome: os.path.join(bin_, nome)
    r = lambda nome: os.path.join(d, nome)
    wc = lambda nome: Comando(["wc", "-l", nome])
    # i due limiti di un caso: in un ciclo e a chiamate
    lim = lambda nome, cartella="": (Comando([r(nome + "_limite")], cartella=cartella),
                                     Comando([r(nome + "_chiamate")], cartella=cartella))
    elenco = Comando([p("value_lister")], cartella="value_lister")
    elenco_c, elenco_l = Comando([r("elenco")], cartella="value_lister"), lim("elenco", "value_lister")
    with open(r("elenco.out"), "wb") as f:
        subprocess.run([p("value_lister")], stdout=f, cwd=r("value_lister"), check=True)
    pari = Comando([p("even_in_range")], r("pari.txt"))
    _, byte_pari = uscita(pari, d)
    with open(r("griglia.out"), "wb") as f:  # gli stessi byte che scrive star_grid, per head -c
        f.write(uscita(Comando([p("star_grid")], r("griglia.txt")), d, tutta=True))
    potenza = lambda n: f"10^{len(str(n)) - 1}"
    return [
        (f"`stored_total`, {potenza(m.valori)} interi ({mb('numeri.dat'):.0f} MB)",
         Comando([p("stored_total")]), Comando([r("somma")]), lim("somma"), wc("numeri.dat"), 10, 5),
        (f"`ascending_check`, ordinato, {potenza(m.valori)} interi ({mb('dati.dat'):.0f} MB)",
         Comando([p("ascending_check")]), Comando([r("crescente")]), lim("crescente"), wc("dati.dat"), 10, 5),
        (f"`grade_extremes`, {potenza(m.valori)} voti ({mb('voti.dat'):.0f} MB)",
         Comando([p("grade_extremes")]), Comando([r("voti")]), lim("voti"), wc("voti.dat"), 10, 5),
        (f"`lowest_spend`, 5·{potenza(m.valori // 10)} pagamenti, {potenza(m.valori)} valori ({mb('Clienti.txt'):.0f} MB)",
         Comando([p("lowest_spend")]), Comando([r("spesa")]), lim("spesa"), wc("Clienti.txt"), 10, 5),
        (f"`value_lister`, {potenza(m.valori)} interi ({mb('value_lister/dati.dat'):.0f} MB letti)", elenco, elenco_c,
         elenco_l, Comando(["cat", "dati.dat"], cartella="value_lister"), 8, 4),
        # Lo stesso caso contro cat dei byte che scrive: il limite della pipe.
        (f"`value_lister`, gli stessi byte scritti da cat ({mb('elenco.out'):.0f} MB)", elenco, elenco_c,
         elenco_l, Comando(["cat", "elenco.out"]), None, None),
        (f"`even_in_range` da 0 a {potenza(m.pari_fino_a)} ({byte_pari / 1e6:.0f} MB scritti)",
         pari, Comando([r("pari")], r("pari.txt")), None,
         Comando(["head", "-c", str(byte_pari), "/dev/zero"]), 6, None),
        (f"`star_grid` {potenza(m.lato)} × {potenza(m.lato)} ({mb('griglia.out'):.0f} MB scritti)",
         Comando([p("star_grid")], r("griglia.txt")), Comando([r("griglia")], r("griglia.txt")), None,
         Comando(["head", "-c", str(os.path.getsize(r("griglia.out"))), "griglia.out"]),
         None, 1.2),
        (f"`mean_age`, {potenza(m.risposte)} risposte da una pipe",
         Comando([p("mean_age")], r("eta.txt")), Comando([r("eta")], r("eta.txt")), None,
         Comando(["wc", "-l"], r("eta.txt")), 10, None),
        (f"`mark_average`, {potenza(m.risposte)} risposte da una pipe",
         Comando([p("mark_average")], r("voti.txt")), Comando([r("media_voti")], r("voti.txt")), None,
         Comando(["wc", "-l"], r("voti.txt")), 10, None),
        (f"`parity_sign_shares`, {potenza(m.risposte)} risposte da una pipe",
         Comando([p("parity_sign_shares")], r("numeri.txt")), Comando([r("percentuali")], r("numeri.txt")),
         None, Comando(["wc", "-l"], r("numeri.txt")), 10, None),
    ]


def prova(casi, d):
    """Ogni ciclo C e ogni limite scrive quello che scrive il programma."""
    falliti, visti = 0, set()
    for nome, nostro, stdio, limiti, _, _, _ in casi:
        atteso = uscita(nostro, d, tutta=True)
        for c in (stdio, *(limiti or ())):
            if id(c) in visti:  # un comando che serve a due righe
                continue
            visti.add(id(c))
            ottenuto = uscita(c, d, tutta=True)
            if ottenuto == atteso:
                print(f"ok      {c.riga()}: {nome}")
                continue
            falliti += 1
            k = next((i for i, (x, y) in enumerate(zip(atteso, ottenuto)) if x != y), min(len(atteso), len(ottenuto)))
            print(f"FALLITO {c.riga()}: {nome}\n  dal byte {k} il programma scrive {atteso[k:k + 60]!r}"
                  f"\n  e questo {ottenuto[k:k + 60]!r}")
    return 1 if falliti else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("bin", nargs="?", default="build/bin")
    ap.add_argument("--giri", type=int, default=5)
    ap.add_argument("--prova", action="store_true", help="solo il controllo delle uscite, su dati piccoli")
    args = ap.parse_args()
    bin_ = os.path.abspath(args.bin)
    d = tempfile.mkdtemp()
    try:
        print("Compilo i cicli in C e genero i dati...", file=sys.stderr)
        casi = prepara(bin_, d, Misure(args.prova))
        if args.prova:
            return prova(casi, d)
        # Un ciclo C o un limite che non fa lo stesso lavoro non sarebbe un confronto.
        for nome, nostro, stdio, limiti, _, _, _ in casi:
            atteso = uscita(nostro, d)
            for c in (stdio, *(limiti or ())):
                if uscita(c, d) != atteso:
                    sys.exit(f"{nome}: {c.riga()} non scrive quello che scrive il programma")
        for giro in range(args.giri):
            print(f"Giro {giro + 1} di {args.giri}...", file=sys.stderr)
            fatti = set()  # un comando che serve a due righe gira una volta per giro
            for _, nostro, stdio, limiti, pavimento, _, _ in casi:
                comandi = [c for c in (nostro, stdio, *(limiti or ()), pavimento) if c and id(c) not in fatti]
                fatti.update(id(c) for c in comandi)
                # a turno: ogni comando gira per primo in un giro diverso
                for c in comandi[giro % len(comandi):] + comandi[:giro % len(comandi)]:
                    esegui(c, d)
        tabella(casi, args.giri)
    finally:
        shutil.rmtree(d, ignore_errors=True)
    return 0


def tabella(casi, giri):
    sec = lambda c: statistics.median(c.tempi)
    print(f"\nMediane di {giri} giri, processi interi; l'uscita di ogni comando in una pipe svuotata da cat,"
          " le risposte da una pipe riempita da cat.\n")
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
            cella_pav = f"`{pavimento.riga()}` {sec(pavimento):.3f} s".replace("|", "\\|")  # | in una tabella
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
        celle = [f"{sec(lim):.3f} s | {sec(stdio) / sec(lim):.1f}× | {t / sec(lim):.2f}×" for lim in limiti]
        print(f"| {nome.split(',')[0]} | {t:.3f} s | {' | '.join(celle)} |")


if __name__ == "__main__":
    sys.exit(main())
