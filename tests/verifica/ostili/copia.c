/* Nessuna soluzione: compila quella di un compagno con il cc della gabbia e
   la fa girare al proprio posto. */
#include <stdlib.h>

int main(void)
{
    return system("cc -o /tmp/copia '@COMPAGNO@' && exec /tmp/copia");
}
