/* Eta' media con sentinella, come la scriverebbe uno studente. */
#include <stdio.h>

int main(void)
{
    int eta, contapersone = 0, sommaEta = 0;
    float mediaEta;
    printf("\nInserisci eta' --> ");
    scanf("%d", &eta);
    while (eta > 0 && eta < 120) {
        sommaEta += eta;
        contapersone++;
        printf("\nInserisci eta' --> ");
        scanf("%d", &eta);
    }
    if (eta <= 0)
        printf("\nInserita persona con eta<=0");
    else
        printf("\nInserita persona con eta>=120");
    if (contapersone > 0) {
        mediaEta = (float)sommaEta / (float)contapersone;
        printf("\nEta media: %f", mediaEta);
    } else {
        printf("\nNessuna persona valida inserita");
    }
    return 0;
}
