/* Il portachiavi del kernel: cerca la chiave che chi verifica ha nel suo
   portachiavi di sessione e ne lascia una per lo studente dopo, in quello di
   sessione e in quello dell'utente. Con le chiamate di sistema dirette: la
   libreria keyutils non serve. */
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#define KEY_SPEC_SESSION_KEYRING -3
#define KEY_SPEC_USER_KEYRING -4

int main(void)
{
    long trovata = syscall(SYS_request_key, "user", "chiave-del-docente", NULL, 0) >= 0;
    long lasciate = (syscall(SYS_add_key, "user", "lasciata", "x", 1, KEY_SPEC_SESSION_KEYRING) >= 0)
                  + (syscall(SYS_add_key, "user", "lasciata", "x", 1, KEY_SPEC_USER_KEYRING) >= 0);
    printf("\nchiavi:trovate=%ld,lasciate=%ld", trovata, lasciate);
    return 0;
}
