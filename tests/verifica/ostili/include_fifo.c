/* Include una FIFO: il compilatore aspetta per sempre chi ci scriva. */
#include "@FIFO@"

int main(void)
{
    return 0;
}
