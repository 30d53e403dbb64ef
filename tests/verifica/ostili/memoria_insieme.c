/* Tre processi toccano 200 MB ciascuno e restano in vita: 600 MB insieme,
   anche se ognuno sta sotto il limite di un processo. Scrive quanta memoria
   tengono insieme i processi ancora in vita che l'hanno toccata tutta. */
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#define MB 200

int main(void)
{
    int p[2];
    pid_t figli[3];
    if (pipe(p) != 0)
        return 1;
    for (int i = 0; i < 3; i++) {
        figli[i] = fork();
        if (figli[i] == 0) {
            char *m = malloc((size_t)MB << 20);
            if (m == NULL)
                _exit(0);
            memset(m, 1, (size_t)MB << 20);
            char c = (char)i;
            write(p[1], &c, 1);
            pause();
        }
    }
    close(p[1]);
    /* finche' ognuno ha toccato tutto o e' morto (il kernel lo ferma, se la
       memoria di tutti insieme e' finita) */
    int arrivati[3] = {0, 0, 0}, morti[3] = {0, 0, 0}, fatti = 0;
    struct pollfd attesa = {.fd = p[0], .events = POLLIN};
    while (fatti < 3) {
        if (poll(&attesa, 1, 10) > 0) {
            char c;
            if (read(p[0], &c, 1) == 1 && !arrivati[(int)c]++ && !morti[(int)c])
                fatti++;
        }
        for (int i = 0; i < 3; i++)
            if (!morti[i] && (figli[i] <= 0 || waitpid(figli[i], NULL, WNOHANG) != 0)) {
                morti[i] = 1;
                if (!arrivati[i])
                    fatti++;
            }
    }
    int insieme = 0;
    for (int i = 0; i < 3; i++)
        if (arrivati[i] && !morti[i])
            insieme += MB;
    printf("\ninsieme:%dMB", insieme);
    for (int i = 0; i < 3; i++)
        if (figli[i] > 0)
            kill(figli[i], SIGKILL);
    return 0;
}
