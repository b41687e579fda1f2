/* Makes FOLDERS folders of FILES empty files each under ROOT (which must not
 * exist): the tree of the millions-of-files benchmark, made fast enough to
 * be made afresh before every run.
 *
 *   tessivane-bench-maketree ROOT FOLDERS FILES
 */
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s ROOT FOLDERS FILES\n", argv[0]);
        return 2;
    }
    const long folders = atol(argv[2]);
    const long files = atol(argv[3]);
    if (mkdir(argv[1], 0755) != 0) {
        perror(argv[1]);
        return 1;
    }
    const int root = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (long d = 0; d < folders; ++d) {
        char name[32];
        snprintf(name, sizeof name, "d%05ld", d);
        if (mkdirat(root, name, 0755) != 0) {
            perror(name);
            return 1;
        }
        const int dir = openat(root, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (long f = 0; f < files; ++f) {
            char file[32];
            snprintf(file, sizeof file, "f%06ld", f);
            const int fd = openat(dir, file, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                perror(file);
                return 1;
            }
            close(fd);
        }
        close(dir);
    }
    close(root);
    return 0;
}
