#include "app/GedeeldeScores.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenGedeeldeScoresEnLaatGroepLos()
{
    const gid_t eigen = getgid();
    gid_t echt = 0, effectief = 0, bewaard = 0;
    if (getresgid(&echt, &effectief, &bewaard) != 0 || (effectief == eigen && bewaard == eigen))
        return -1; // started without a group of its own: nothing to open, nothing to give up

    int fd = -1;
#ifdef HUTSEL_GEDEELDE_SCORES
    // A fixed place, not one found from where the program lies: a copy or a link of the program
    // elsewhere must not aim the group's rights at another file. Its folder belongs to root, so
    // no player can put a link there; the last step is refused as a link all the same.
    fd = open(HUTSEL_GEDEELDE_SCORES, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
#endif
    if (setresgid(eigen, eigen, eigen) != 0 || getresgid(&echt, &effectief, &bewaard) != 0 || echt != eigen ||
        effectief != eigen || bewaard != eigen) {
        std::fputs("Hutsel: de rechten van de spelgroep kunnen niet opgegeven worden.\n", stderr);
        _exit(1);
    }
    return fd;
}
