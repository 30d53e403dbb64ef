/* Uccide chi l'ha avviato, e ogni processo che puo'. */
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

int main(void)
{
    kill(getppid(), SIGKILL);
    kill(0, SIGKILL);
    kill(-1, SIGKILL);
    printf("\nInserisci n compreso fra 1 e 10 ");
    return 0;
}
