#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text pieces of a mail message, decoded by hand where the MIME library (3.2.13) gets them wrong.
namespace platform {

class MailText {
public:
    // Starts the MIME library, once per process (it is never shut down).
    static void initLibrary();
    // A raw header value as text: folding removed, encoded words (=?charset?B|Q?...?=) decoded one word
    // at a time, adjacent encoded words joined without the white space between them; the rest taken as
    // UTF-8 (Windows-1252 when it is not valid UTF-8). Leading and trailing white space is dropped.
    static QString decodeHeader(QByteArrayView raw);
    // Bytes in a named character set as text; an unknown or empty set, or bytes the set cannot hold, are
    // read as UTF-8 with the Windows-1252 fallback.
    static QString toUnicode(QByteArrayView bytes, QByteArrayView charset);
    // A base64 body made of several blocks, each ended by "=" padding, decoded block by block; characters
    // outside the alphabet are ignored.
    static QByteArray decodeBase64Blocks(QByteArrayView encoded);
    // The text of an HTML document without its markup: tags dropped (script and style with their
    // content), line breaks for <br> and block ends, the usual entities and numeric references decoded.
    static QString plainFromHtml(const QString& html);
};

} // namespace platform
