// Una compilazione che non finisce in tempo: il compilatore calcola una
// costante con miliardi di passi.
constexpr long somma(long n)
{
    long s = 0;
    for (long i = 0; i < n; i++)
        for (long j = 0; j < 1000; j++)
            s += i ^ j;
    return s;
}
constexpr long tanto = somma(1L << 40);

int main()
{
    return tanto == 0;
}
