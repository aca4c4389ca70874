// main() of the window tests: an application on the offscreen platform around GoogleTest, with the
// program's locale and font stand-ins. It closes a modal window no step of a test answers (a test fails
// then instead of waiting for ever; see ModalAnswerer::Application).
#include "platform/ProgramLocale.h"
#include "shell/FontStandIns.h"
#include "tests/support/ModalAnswerer.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ModalAnswerer::Application app(argc, argv);
    // The windows are tested in the language and with the fonts the program draws them in.
    platform::ProgramLocale::install();
    FontStandIns::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
