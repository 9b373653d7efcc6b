// lumora-catalog [FILE]
//   Writes the activity classes of the activity table in play order, one a line, to FILE (default: the
//   standard output). The build composes the whole-game playthrough in this order
//   (scripts/compose-full-game --order FILE).
#include "catalog/ActivityTable.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: lumora-catalog [FILE]\n");
        return 2;
    }
    std::FILE* out = argc == 2 ? std::fopen(argv[1], "w") : stdout;
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    for (int n = 0; n < kSceneCount; ++n)
        std::fprintf(out, "%s\n", std::string(kActivityTable[n].className).c_str());
    return (out == stdout ? std::fflush(out) : std::fclose(out)) == 0 ? 0 : 1;
}
