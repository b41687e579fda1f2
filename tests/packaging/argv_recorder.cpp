// Stands in for the program in the file-manager tests: writes each argument
// it was given, followed by a NUL byte, to the file named by
// TESSIVANE_ARGV_RECORD.

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* record = std::getenv("TESSIVANE_ARGV_RECORD");
    if (!record)
        return 2;
    std::FILE* out = std::fopen(record, "wb");
    if (!out)
        return 2;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    return std::fclose(out) == 0 ? 0 : 2;
}
