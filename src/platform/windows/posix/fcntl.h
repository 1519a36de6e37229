#pragma once
// MinGW's fcntl.h and the open flags Windows has no use for: a file opened
// never waits for a writer (there are no named pipes in the file system) nor
// takes a controlling terminal; _O_NOINHERIT keeps it from child processes.
// Files open as bytes (the programs link binmode.o).

#include_next <fcntl.h>

#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif
