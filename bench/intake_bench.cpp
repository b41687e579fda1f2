// Takes one folder into a shred list, as the program does with a command-line
// path, and reports what the list cost: entries, heap bytes per entry beyond
// the path text, and the peak resident set of the process.

#include "shred/list/intake.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessivane-bench-intake FOLDER\n");
        return 2;
    }
    const std::size_t heapBefore = mallinfo2().uordblks;
    tessivane::cFiles list;
    tessivane::Intake(list).TakePath(argv[1]);
    const std::size_t heapAfter = mallinfo2().uordblks;

    std::size_t pathBytes = 0;
    for (const tessivane::cFile& f : list)
        pathBytes += f.File().size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double perEntry = list.Count() ? double(heapAfter - heapBefore) / double(list.Count()) : 0.0;
    const double pathPerEntry = list.Count() ? double(pathBytes) / double(list.Count()) : 0.0;
    std::printf("entries %zu  heap %.1f bytes/entry (path text %.1f, beyond it %.1f)  peak RSS %ld KiB\n", list.Count(),
                perEntry, pathPerEntry, perEntry - pathPerEntry, usage.ru_maxrss);
    return 0;
}
