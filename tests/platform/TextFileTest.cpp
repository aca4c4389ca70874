#include "platform/TextFile.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TextFile, ReadsUtf8AndFallsBackToWindows1252) {
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("R\xc3\xa9sum\xc3\xa9 \xe2\x82\xac"), QStringLiteral("Résumé €")},
        {QByteArray("\xef\xbb\xbfwith mark"), QStringLiteral("with mark")},
        {QByteArray("R\xe9sum\xe9 \x93quoted\x94 \x80 \x81"), QStringLiteral("Résumé “quoted” € \u0081")},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::decodeText(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(TextFile, AMissingFileReadsAsNothing) {
    bool ok = true;
    EXPECT_TRUE(platform::readTextFile(QStringLiteral("/no/such/file.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}
