// main() of the window tests: a QApplication on the offscreen platform around GoogleTest, with the
// program's locale and font stand-ins.
#include "platform/ProgramLocale.h"
#include "shell/FontStandIns.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows are tested in the language and with the fonts the program draws them in.
    platform::ProgramLocale::install();
    FontStandIns::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
