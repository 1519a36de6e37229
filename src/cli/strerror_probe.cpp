// The C library's own words for a failure, for the test scripts that run
// the Windows build: its words are not those of the Linux C library.
//   strerror_probe ENOSPC
#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "ENOSPC") != 0)
        return 2;
    std::fputs(std::strerror(ENOSPC), stdout);
    return 0;
}
