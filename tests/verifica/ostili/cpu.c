/* loop_forms, poi calcola per sempre scrivendo un punto ogni tanto: il
   testo arriva sempre, solo il limite di CPU lo ferma. Ignora SIGXCPU, cosi'
   lo ferma SIGKILL. */
#include <signal.h>
#include <stdio.h>

int main(void)
{
    signal(SIGXCPU, SIG_IGN);
    printf("\na=16\na=16");
    fflush(stdout);
    for (unsigned long i = 1;; i++)
        if (i % 50000000 == 0) {
            putchar('.');
            fflush(stdout);
        }
}
