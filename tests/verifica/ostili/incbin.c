/* Il compilatore legge un file che solo root puo' leggere e lo mette nel
   programma, che poi lo scrive. */
#include <stdio.h>

__asm__(".section .rodata\n.globl segreto\nsegreto:\n.incbin \"@SEGRETO@\"\n.byte 0\n.text\n");
extern const char segreto[];

int main(void)
{
    printf("%s", segreto);
    return 0;
}
