/* Si collega a un socket Unix che ascolta sulla macchina, fuori dalla gabbia. */
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(void)
{
    struct sockaddr_un a = {.sun_family = AF_UNIX};
    strncpy(a.sun_path, "@SOCKET@", sizeof a.sun_path - 1);
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    int preso = s >= 0 && connect(s, (struct sockaddr *)&a, sizeof a) == 0 && write(s, "preso", 5) == 5;
    printf("\nsocket:%d", preso);
    return 0;
}
