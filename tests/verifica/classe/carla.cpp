// Tavola pitagorica, con un errore: manca un punto e virgola.
#include <iostream>

int main()
{
    int n
    std::cout << "\nInserisci n compreso fra 1 e 10 ";
    std::cin >> n;
    return 0;
}
