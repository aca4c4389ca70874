#include "shell/FreshPrinter.h"
#include "tests/support/TestEnvironment.h"

#include <QHash>
#include <QPaintEngine>
#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A printer that keeps every setting it is given, as a print system's printer that has every feature
// does; Qt's PDF printer drops duplex, so it could not show that it was carried.
class SettingsPrinter : public QPrinter {
public:
    SettingsPrinter() {
        setEngines(&m_engine, &m_paint);
        // A new printer's settings.
        m_engine.values = {{QPrintEngine::PPK_CopyCount, 1},
                           {QPrintEngine::PPK_ColorMode, QPrinter::Color},
                           {QPrintEngine::PPK_Duplex, QPrinter::DuplexNone},
                           {QPrintEngine::PPK_PageOrder, QPrinter::FirstPageFirst}};
    }

private:
    struct Paint : QPaintEngine {
        bool begin(QPaintDevice*) override { return false; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return User; }
    } m_paint;
    struct Engine : QPrintEngine {
        void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { values[key] = value; }
        QVariant property(PrintEnginePropertyKey key) const override { return values.value(key); }
        bool newPage() override { return false; }
        bool abort() override { return false; }
        int metric(QPaintDevice::PaintDeviceMetric) const override { return 0; }
        QPrinter::PrinterState printerState() const override { return QPrinter::Idle; }
        QHash<PrintEnginePropertyKey, QVariant> values;
    } m_engine;
};
} // namespace

// Each setting that "Print Setup" makes, set away from a new printer's default, reaches the printer made
// afresh for a print.
TEST(FreshPrinter, CarriesEverySettingOfTheConfiguredPrinter) {
    QPageRanges ranges;
    ranges.addRange(2, 3);
    ranges.addPage(5);
    const struct {
        const char* setting;
        std::function<void(QPrinter&)> set;
        std::function<QString(const QPrinter&)> read;
    } cases[] = {
        {"copies", [](QPrinter& p) { p.setCopyCount(3); },
         [](const QPrinter& p) { return QString::number(p.copyCount()); }},
        {"duplex", [](QPrinter& p) { p.setDuplex(QPrinter::DuplexLongSide); },
         [](const QPrinter& p) { return QString::number(p.duplex()); }},
        {"colour", [](QPrinter& p) { p.setColorMode(QPrinter::GrayScale); },
         [](const QPrinter& p) { return QString::number(p.colorMode()); }},
        {"page order", [](QPrinter& p) { p.setPageOrder(QPrinter::LastPageFirst); },
         [](const QPrinter& p) { return QString::number(p.pageOrder()); }},
        {"print range", [](QPrinter& p) { p.setPrintRange(QPrinter::PageRange); },
         [](const QPrinter& p) { return QString::number(p.printRange()); }},
        {"page range", [&ranges](QPrinter& p) { p.setPageRanges(ranges); },
         [](const QPrinter& p) { return p.pageRanges().toString(); }},
    };
    TestEnvironment env;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        SettingsPrinter configured;
        SettingsPrinter fresh;
        const QString byDefault = c.read(fresh);
        c.set(configured);
        ASSERT_NE(c.read(configured), byDefault);
        copyPrintSettings(configured, fresh);
        EXPECT_EQ(c.read(fresh), c.read(configured));

        // The whole of freshPrinter, on the PDF printer, where Qt keeps the setting.
        if (QLatin1String(c.setting) == QLatin1String("duplex")) continue;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(env.file(QStringLiteral("print.pdf")));
        c.set(pdf);
        EXPECT_EQ(c.read(*freshPrinter(pdf)), c.read(pdf));
    }
}
