// The comma-separated file reader on any bytes. What must hold: records start on increasing lines inside
// the text, only the last record can be malformed, and every record written back in the quoted form reads
// back with the same fields on the lines its line breaks put it.
#include "data/CsvFile.h"
#include "fuzz/FuzzSupport.h"

#include <cstdint>

using fuzz::check;

namespace {

int lineBreaks(const QString& text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') ||
            (c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))))
            ++n;
    }
    return n;
}

QString quoted(const QString& field) {
    QString out = field;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = CsvFile::decode(bytes);
    const CsvFile::Records records = CsvFile::parse(text);
    check(text.isEmpty() == records.empty(), "a text that is not empty has a record");

    const int lastLine = lineBreaks(text) + 1;
    int previous = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CsvFile::Record& r = records[i];
        check(r.line > previous && r.line <= lastLine, "records start on increasing lines of the text");
        check(!r.malformed() || i + 1 == records.size(), "only the last record can be malformed");
        previous = r.line;
    }

    // Written back: every field quoted, one record per line.
    QString written;
    int line = 1;
    std::vector<int> lines;
    for (const CsvFile::Record& r : records) {
        lines.push_back(line);
        QStringList fields;
        for (const QString& f : r.fields) {
            fields << quoted(f);
            line += lineBreaks(f);
        }
        written += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
        ++line;
    }
    const CsvFile::Records again = CsvFile::parse(written);
    check(again.size() == records.size(), "every record reads back");
    for (std::size_t i = 0; i < again.size() && i < records.size(); ++i) {
        check(!again[i].malformed(), "a record written back is well-formed");
        check(again[i].fields == records[i].fields, "a record's fields read back");
        check(again[i].line == lines[i], "a record written back starts where its line breaks put it");
    }
    return 0;
}
