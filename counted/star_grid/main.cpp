// Rettangolo di asterischi: due cicli contati, uno dentro l'altro. Quello
// interno scrive una riga, quello esterno ripete le righe.
#include "console.h"

int main()
{
    int N, M;

    N = chiedi_intero("N--> ");
    M = chiedi_intero("M--> ");

    for (int i = 0; i < N; i++) {
        for (int j = 0; j < M; j++)
            scrivi_carattere('*');
        scrivi_carattere('\n');
    }
    return 0;
}
