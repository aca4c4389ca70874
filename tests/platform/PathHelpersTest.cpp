#include "platform/PathHelpers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(PathHelpers, AddDirSepEndsEveryPathInOneSeparator) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/srv/data", "/srv/data/"},  {"/srv/data  ", "/srv/data/"},    {"/srv/data/", "/srv/data/"},
        {"C:\\Data\\", "C:\\Data\\"}, {"/srv/data/  ", "/srv/data/  "}, {"", "/"},
    };
    for (const auto& c : cases) {
        QString path = QString::fromUtf8(c.in);
        platform::AddDirSep(path);
        EXPECT_EQ(path, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(PathHelpers, StripTerminatorCutsAtTheFirstNul) {
    EXPECT_EQ(platform::StripTerminator(QStringLiteral("abc") + QChar(0) + QStringLiteral("xyz")), "abc");
    EXPECT_EQ(platform::StripTerminator(QStringLiteral("abc")), "abc");
    EXPECT_EQ(platform::StripTerminator(QString(QChar(0))), "");
}

TEST(PathHelpers, WindowsDirIsAFolderOfTheUserDataWithASeparator) {
    TestEnvironment env;
    const QString dir = platform::GetWindowsDir();
    EXPECT_TRUE(dir.startsWith(env.root() + QStringLiteral("/share/"))) << dir.toStdString();
    EXPECT_TRUE(dir.endsWith(QLatin1Char('/')));
}
