// Writes the program's manual, a PDF of the help pages, from the help index given.
#include "shell/HelpManual.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: zq_mkmanual <Content.zqh> <version> <manual.pdf>\n");
        return 2;
    }
    QString error;
    if (!HelpManual::print(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                           QString::fromLocal8Bit(argv[3]), &error)) {
        std::fprintf(stderr, "zq_mkmanual: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
