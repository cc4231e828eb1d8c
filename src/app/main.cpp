// tarven: the desktop program.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
        std::printf("TARVEN: built; no data files are loaded yet\n");
        return 0;
    }
    std::printf("TARVEN\n");
    return 0;
}
