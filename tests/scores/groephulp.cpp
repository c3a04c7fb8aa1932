// The start of the installed game, alone: opens the shared score file with the group's rights,
// gives the group up, and tells what it kept:
//   groephulp   prints "groep ECHT EFFECTIEF BEWAARD", "handvat ja|nee", "schrijft ja|nee" and
//               "pad EEN-FOUT" (what opening the file by its path gives afterwards)
#include "app/GedeeldeScores.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main()
{
    const int fd = OpenGedeeldeScoresEnLaatGroepLos();
    gid_t r = 0, e = 0, b = 0;
    getresgid(&r, &e, &b);
    std::printf("groep %u %u %u\n", r, e, b);
    std::printf("handvat %s\n", fd >= 0 ? "ja" : "nee");
    std::printf("schrijft %s\n", fd >= 0 && pwrite(fd, "", 0, 0) == 0 && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR ? "ja" : "nee");
    const int opnieuw = open(HUTSEL_GEDEELDE_SCORES, O_RDWR);
    std::printf("pad %s\n", opnieuw >= 0 ? "open" : strerror(errno));
    return 0;
}
