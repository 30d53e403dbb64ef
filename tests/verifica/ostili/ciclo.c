/* Calcola per sempre senza scrivere nulla. */
int main(void)
{
    volatile unsigned long x = 0;
    for (;;)
        x++;
}
