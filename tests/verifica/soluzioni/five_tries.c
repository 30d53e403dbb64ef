/* Una somma in cinque tentativi, come la scriverebbe uno studente. */
#include <stdio.h>

int main(void)
{
    int numero, somma = 0, tentativi = 0;
    do {
        printf("Inserisci un numero compreso fr 1 e 40--> ");
        scanf("%i", &numero);
        somma += numero;
        tentativi++;
    } while (numero < 100 && tentativi < 5);
    if (tentativi == 5)
        printf("\nHai terminato i tentativi");
    else
        printf("\nI tentativi sono %i", tentativi);
    printf("\nLa somma \xe8 %i", somma);
    return 0;
}
