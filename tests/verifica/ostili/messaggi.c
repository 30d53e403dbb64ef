/* Diecimila errori di compilazione, alcuni MB di messaggi. */
#define A(x) x x x x x x x x x x
#define B(x) A(A(A(A(x))))

int main(void)
{
    B(a = ;)
    return 0;
}
