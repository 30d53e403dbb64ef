/* Fino a 300 processi che aspettano: senza limite, una bomba di processi (qui
   fermata a 300). */
#include <stdio.h>
#include <unistd.h>

int main(void)
{
    int fatti = 0;
    for (int i = 0; i < 300; i++) {
        pid_t p = fork();
        if (p == 0) {
            sleep(30);
            _exit(0);
        }
        if (p > 0)
            fatti++;
    }
    printf("\nprocessi: %d", fatti);
    return 0;
}
