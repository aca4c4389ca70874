// Writes a blank Zarqen database to the path given.
#include "data/Schema.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zq_mkblankdb <database file>\n");
        return 2;
    }
    QString error;
    if (!Schema::createBlankDatabase(QString::fromLocal8Bit(argv[1]), Schema::initialSettings(), &error)) {
        std::fprintf(stderr, "zq_mkblankdb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
