/* Indovina il numero, in due, come la scriverebbe uno studente su Windows. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    int nMisterioso, tentativo, c = 0;
    printf("\nInserisci il numero da indovinare ");
    scanf("%i", &nMisterioso);
    system("cls");
    do {
        c++;
        printf("\nTentativo %i indovina il numero misterioso da 1 a 50 -->  ", c);
        scanf("%i", &tentativo);
    } while (tentativo != nMisterioso && c <= 20);
    if (tentativo == nMisterioso)
        printf("\ncomplimenti, hai vinto, il numero era  proprio %i  ", nMisterioso);
    else
        printf("\nAvete perso, siete delle vere schiappe!");
    return 0;
}
