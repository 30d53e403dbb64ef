/* Un avviso del compilatore che cita un commento con un apostrofo tipografico
   (U+2019): in un terminale Latin-1 non si puo' scrivere com'e'. */
#warning "l’utente"

int main(void)
{
    return 0;
}
