// Tavola pitagorica in C++ con cout: la domanda senza lo spazio finale.
#include <iostream>

int main()
{
    int n;
    do {
        std::cout << "\nInserisci n compreso fra 1 e 10";
        std::cin >> n;
    } while (n <= 0 || n > 10);
    for (int c = 1; c <= n; c++) {
        for (int r = 1; r <= n; r++)
            std::cout << r * c << '\t';
        std::cout << '\n';
    }
    return 0;
}
