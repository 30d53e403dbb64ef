/* Il testo giusto fino a un punto, poi per sempre una sequenza di escape (che
   non fa parte del testo) ogni 20 microsecondi, misurati senza dormire: il
   caso non finirebbe mai. */
#include <stdio.h>
#include <time.h>
#include <unistd.h>

int main(void)
{
    printf("\na=16");
    fflush(stdout);
    for (;;) {
        struct timespec inizio, ora;
        clock_gettime(CLOCK_MONOTONIC, &inizio);
        do
            clock_gettime(CLOCK_MONOTONIC, &ora);
        while ((ora.tv_sec - inizio.tv_sec) * 1000000000L + ora.tv_nsec - inizio.tv_nsec < 20000);
        write(1, "\x1b[0m", 4);
    }
}
