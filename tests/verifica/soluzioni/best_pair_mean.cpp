// La media piu' alta di N coppie, come la scriverebbe uno studente in C++.
#include <iostream>
#include <cstdio>
using namespace std;

int main()
{
    int n, x1, x2, i;
    float media, mediaMax;
    cout << "Inserisci il numero di coppie di dati --> ";
    cin >> n;
    cout << "x1 --> ";
    cin >> x1;
    cout << "x2 --> ";
    cin >> x2;
    mediaMax = (float)(x1 + x2) / 2.0f;
    for (i = 1; i < n; i++) {
        cout << "x1 --> ";
        cin >> x1;
        cout << "x2 --> ";
        cin >> x2;
        media = (float)(x1 + x2) / 2.0f;
        if (media > mediaMax)
            mediaMax = media;
    }
    printf("Media massima = %f", mediaMax);
    return 0;
}
