/* Il testo giusto fino a un punto, poi per sempre sequenze di escape (che non
   fanno parte del testo) ogni 150 microsecondi: il caso non finirebbe mai. */
#include <stdio.h>
#include <unistd.h>

int main(void)
{
    printf("\na=16");
    for (;;) {
        fputs("\x1b[0m", stdout);
        fflush(stdout);
        usleep(150);
    }
}
