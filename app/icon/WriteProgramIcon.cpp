// Writes the program icon as a PNG file for the desktop: zerb20-icon <file> <pixels>.
#include "res/Pictures.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zerb20-icon <file.png> <pixels>\n");
        return 2;
    }
    const int side = std::atoi(argv[2]);
    if (side < 16 || side > 1024 || !res::ProgramIconImage(side).save(argv[1], "PNG")) {
        std::fprintf(stderr, "zerb20-icon: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
