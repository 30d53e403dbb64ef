/* Sequenze di escape sullo standard error e nei messaggi del compilatore (un
   #warning, con i byte di escape veri): cambiano il titolo del terminale, lo
   puliscono, fanno finta di battere un comando. */
#include <stdio.h>

#warning "il titolo: ]0;preso e lo schermo: [2J[H"

int main(void)
{
    fprintf(stderr, "\x1b]0;preso\x07\x1b[2J\x1b[Hrm -rf ~\r\n\x9b" "31m");
    printf("\nInserisci n compreso fra 1 e 10 \x1b[2J");
    return 0;
}
