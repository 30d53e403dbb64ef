/* Include /dev/zero: il compilatore legge zeri senza fine, e senza limite di
   memoria finisce quella della macchina. */
#include "/dev/zero"

int main(void)
{
    return 0;
}
