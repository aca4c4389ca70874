// Real documents in the legacy page of their language, each beside the same text in UTF-8: Korean web
// pages in EUC-KR and in Korean Windows' page 949, a Russian DOS read-me in IBM866, a Hebrew mail in
// Windows-1255 and a Thai web page in Windows-874, none naming its page. Each holds one word of two
// scripts, as such text does ("USB메모리를", "Пpимечание" with a Latin p, "בExcel", Thai glued to "Hi5"),
// beside its Latin names, numbers and addresses: a reading is not wrong for one such word among hundreds of
// the language's own. Each is read the same under its own language's locale and under an English one.
#include "platform/CodePage.h"
#include "tests/support/LegacyAddressBooks.h"

#include <QFile>
#include <QList>
#include <gtest/gtest.h>

#ifndef ZQ_LEGACY_TEXT_DIR
#error "ZQ_LEGACY_TEXT_DIR must name the folder of the legacy text files"
#endif

namespace {

QByteArray fileBytes(const QString& name) {
    QFile file(QStringLiteral(ZQ_LEGACY_TEXT_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace

TEST(LegacyText, RealFilesReadInTheirPage) {
    const struct {
        const char* legacy;
        const char* utf8;
        QByteArray locale;
        QList<QByteArray> pages; // the names the page may go by
    } cases[] = {
        {"korean-euckr.html", "korean-euckr.utf8.html", "ko_KR.UTF-8", {"windows-949"}},
        // Korean Windows' page holds syllables EUC-KR has not ("똠방각하", "햏", "뷁"): every one is kept.
        {"korean-windows949.html", "korean-windows949.utf8.html", "ko_KR.UTF-8", {"windows-949"}},
        {"russian-ibm866.txt", "russian-ibm866.utf8.txt", "ru_RU.UTF-8", {"IBM866"}},
        {"hebrew-windows1255.eml", "hebrew-windows1255.utf8.eml", "he_IL.UTF-8", {"windows-1255"}},
        {"thai-windows874.html", "thai-windows874.utf8.html", "th_TH.UTF-8", {"windows-874"}},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = fileBytes(QString::fromLatin1(c.legacy));
        const QByteArray utf8 = fileBytes(QString::fromLatin1(c.utf8));
        ASSERT_FALSE(bytes.isEmpty()) << c.legacy;
        ASSERT_FALSE(utf8.isEmpty()) << c.utf8;
        // The fixture itself: the legacy file is no UTF-8, or the detection would not be asked.
        ASSERT_FALSE(QByteArrayView(bytes).isValidUtf8()) << c.legacy;
        const QString expected = QString::fromUtf8(utf8).normalized(QString::NormalizationForm_C);
        for (const QByteArray& locale : {c.locale, QByteArray("en_US.UTF-8")}) {
            const legacy::LocaleScope scope(locale, locale, locale);
            const QByteArray page = platform::foreignTextCodePage(bytes);
            EXPECT_TRUE(c.pages.contains(page))
                << c.legacy << " under " << locale.toStdString() << ": named " << page.toStdString();
            const QString text = platform::decodeForeignText(bytes);
            if (text == expected) continue;
            // The first line that differs, not kilobytes of both texts.
            const QStringList got = text.split(QLatin1Char('\n'));
            const QStringList want = expected.split(QLatin1Char('\n'));
            qsizetype line = 0;
            while (line < got.size() && line < want.size() && got[line] == want[line])
                ++line;
            ADD_FAILURE() << c.legacy << " under " << locale.toStdString() << " read as "
                          << page.toStdString() << ", line " << line + 1
                          << ":\n  got:  " << (line < got.size() ? got[line] : QString()).toStdString()
                          << "\n  want: " << (line < want.size() ? want[line] : QString()).toStdString();
        }
    }
}
