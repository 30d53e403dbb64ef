/* Indovina il numero, in due, come lo scriverebbe uno studente. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    int numero, tentativo, c = 0;
    printf("\nInserisci il numero da indovinare ");
    scanf("%i", &numero);
    system("clear");
    do {
        c++;
        printf("\nTentativo %i indovina il numero misterioso da 1 a 50 -->  ", c);
        scanf("%i", &tentativo);
    } while (tentativo != numero && c <= 20);
    /* The loop ends on a right guess or when c goes past 20, so the last guess is compared again:
       a right one on the final try still wins. */
    if (tentativo == numero)
        printf("\ncomplimenti, hai vinto, il numero era  proprio %i  ", numero);
    else
        printf("\nAvete perso, siete delle vere schiappe!");
    return 0;
}
