// The message reader: one parsed message into a MailMessage. Texts the library decodes wrongly in 3.2.13
// (runs of padded base64 encoded words, several-block base64 bodies) are taken raw and decoded by
// MailText instead; parts whose headers run into their content get the empty line the library needs; mbox
// files are split into messages here, and each message is parsed on its own.
#include <gmime/gmime.h>

#include "platform/MailReader.h"

#include "platform/CodePage.h"
#include "platform/Iso2022.h"
#include "platform/MailText.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Owns one reference of a library object.
template <typename T> struct Ref {
    T* p = nullptr;
    explicit Ref(T* object) : p(object) {}
    ~Ref() {
        if (p) g_object_unref(p);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
};

// Encoded words in an address header are hidden from the library behind this mark, so that it keeps the
// display names raw and they are decoded here one word at a time; the mark is taken out again after.
const QByteArray kWordStart = QByteArrayLiteral("=?");
const QByteArray kHiddenWordStart = QByteArrayLiteral("=\xEE\x80\x80?"); // "=", U+E000, "?"

QByteArray unhide(const char* text) {
    QByteArray bytes(text ? text : "");
    return bytes.replace(kHiddenWordStart, kWordStart);
}

struct Address {
    QString name; // decoded; empty when none
    QString addr; // as written
};

// The message's code pages: that of its legacy text, and those of its encoded words that their named set
// does not hold.
struct Pages {
    QByteArray legacy;
    MailText::WordPages words;
};

void flatten(InternetAddressList* list, std::vector<Address>& into, const Pages& pages, int depth) {
    if (!list || depth > 4) return;
    const int n = internet_address_list_length(list);
    for (int i = 0; i < n; ++i) {
        InternetAddress* a = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(a)) {
            flatten(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a)), into, pages, depth + 1);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(a)) {
            Address out;
            out.name =
                MailText::decodeHeader(unhide(internet_address_get_name(a)), pages.legacy, &pages.words);
            out.addr =
                QString::fromUtf8(unhide(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a))));
            into.push_back(out);
        }
    }
}

// Every header of that name, raw values joined as one list.
QByteArray rawHeader(GMimeObject* object, const char* name) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(object);
    QByteArray raw;
    const int n = g_mime_header_list_get_count(headers);
    for (int i = 0; i < n; ++i) {
        GMimeHeader* h = g_mime_header_list_get_header_at(headers, i);
        if (g_ascii_strcasecmp(g_mime_header_get_name(h), name) != 0) continue;
        if (!raw.isEmpty()) raw += ',';
        raw += g_mime_header_get_raw_value(h);
    }
    return raw;
}

QByteArray firstRawHeader(GMimeObject* object, const char* name) {
    GMimeHeader* h = g_mime_header_list_get_header(g_mime_object_get_header_list(object), name);
    return h ? QByteArray(g_mime_header_get_raw_value(h)) : QByteArray();
}

// The addresses of a header. The library's own list serves when the header is UTF-8 without an encoded
// word; otherwise the raw header is parsed again, its legacy text rewritten in UTF-8 from the message's
// code page and its encoded words hidden, so that their names are decoded here.
std::vector<Address> addresses(GMimeMessage* message, const char* header, GMimeAddressType type,
                               const Pages& pages) {
    std::vector<Address> out;
    const QByteArray raw = rawHeader(GMIME_OBJECT(message), header);
    if (raw.trimmed().isEmpty()) return out;
    if (!raw.contains(kWordStart) && QByteArrayView(raw).isValidUtf8()) {
        flatten(g_mime_message_get_addresses(message, type), out, pages, 0);
        return out;
    }
    QByteArray text = MailText::withPlainTextInUtf8(raw, pages.legacy);
    text.replace(kWordStart, kHiddenWordStart);
    InternetAddressList* list = internet_address_list_parse(nullptr, text.constData());
    if (!list) return out;
    flatten(list, out, pages, 0);
    g_object_unref(list);
    return out;
}

QString listText(const std::vector<Address>& list) {
    QStringList parts;
    for (const Address& a : list)
        parts << (a.name.isEmpty() ? a.addr : a.name + QStringLiteral(" <") + a.addr + QLatin1Char('>'));
    return parts.join(QStringLiteral(", "));
}

QStringList bareAddresses(const std::vector<Address>& list) {
    QStringList out;
    for (const Address& a : list)
        out << a.addr;
    return out;
}

bool isType(GMimeObject* object, const char* type, const char* subtype) {
    GMimeContentType* ct = object ? g_mime_object_get_content_type(object) : nullptr;
    return ct && g_mime_content_type_is_type(ct, type, subtype);
}

// Reports, read receipts and calendar invitations are not a person's mail.
bool isMail(GMimeObject* main) {
    if (!main) return true;
    if (isType(main, "multipart", "report") || isType(main, "message", "disposition-notification") ||
        isType(main, "text", "calendar"))
        return false;
    // An invitation sent with a text alternative: its preferred (last) alternative is the calendar.
    if (GMIME_IS_MULTIPART(main) && isType(main, "multipart", "alternative")) {
        GMimeMultipart* mp = GMIME_MULTIPART(main);
        const int n = g_mime_multipart_get_count(mp);
        if (n > 0 && isType(g_mime_multipart_get_part(mp, n - 1), "text", "calendar")) return false;
    }
    return true;
}

QByteArray streamBytes(GMimeStream* stream) {
    QByteArray out;
    if (!stream) return out;
    g_mime_stream_reset(stream);
    char buffer[65536];
    for (;;) {
        const ssize_t n = g_mime_stream_read(stream, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, n);
    }
    return out;
}

// The decoded bytes of a leaf part, and the character set it names (empty when none).
struct PartBytes {
    QByteArray bytes;
    QByteArray charset;
};

PartBytes partBytes(GMimePart* part) {
    PartBytes out;
    if (!part) return out;
    out.charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content) return out;
    if (g_mime_data_wrapper_get_encoding(content) == GMIME_CONTENT_ENCODING_BASE64) {
        out.bytes = MailText::decodeBase64Blocks(streamBytes(g_mime_data_wrapper_get_stream(content)));
    } else {
        Ref<GMimeStream> decoded(g_mime_stream_mem_new());
        g_mime_data_wrapper_write_to_stream(content, decoded.p);
        GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(decoded.p));
        out.bytes = QByteArray(reinterpret_cast<const char*>(array->data), qsizetype(array->len));
    }
    return out;
}

bool markedAttachment(GMimeObject* object) {
    GMimeContentDisposition* d = g_mime_object_get_content_disposition(object);
    return d && g_mime_content_disposition_is_attachment(d);
}

// The part that gives the body (the first plain-text part, else the first HTML part) and the attachments:
// the leaves of the part tree, walked in order without recursion.
struct BodyPart {
    GMimePart* part = nullptr;
    bool html = false;
};

BodyPart readParts(GMimeObject* main, MailMessage& m) {
    GMimePart* plain = nullptr;
    GMimePart* html = nullptr;
    std::vector<GMimeObject*> stack;
    if (main) stack.push_back(main);
    while (!stack.empty()) {
        GMimeObject* object = stack.back();
        stack.pop_back();
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* mp = GMIME_MULTIPART(object);
            for (int i = g_mime_multipart_get_count(mp) - 1; i >= 0; --i)
                if (GMimeObject* child = g_mime_multipart_get_part(mp, i)) stack.push_back(child);
            continue;
        }
        const bool text = isType(object, "text", "*");
        const char* fileName = GMIME_IS_PART(object)
                                   ? g_mime_part_get_filename(GMIME_PART(object))
                                   : g_mime_object_get_content_disposition_parameter(object, "filename");
        if (markedAttachment(object) || (!text && fileName && *fileName)) {
            ++m.attachmentCount;
            continue;
        }
        if (!GMIME_IS_PART(object)) continue;
        if (!plain && isType(object, "text", "plain")) plain = GMIME_PART(object);
        if (!html && isType(object, "text", "html")) html = GMIME_PART(object);
    }
    return plain ? BodyPart{plain, false} : BodyPart{html, html != nullptr};
}

QDateTime localTime(GDateTime* d) {
    if (!d) return {};
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(d));
}

const char* const kAddressHeaders[] = {"From", "To", "Cc", "Bcc", "Reply-To"};

// Every text of the message as the program stores text read from a file: composed (NFC), as a name typed
// or read from an address book is, and without control characters.
void storedForm(MailMessage& m) {
    for (QString* text : {&m.To, &m.CC, &m.BCC, &m.Subject, &m.SenderName, &m.replyAddress, &m.fromAddress})
        *text = importedText(std::move(*text), ValueLines::One);
    m.Body = importedText(std::move(m.Body), ValueLines::Many);
    for (QStringList* list : {&m.toAddresses, &m.ccAddresses, &m.bccAddresses})
        for (QString& address : *list)
            address = importedText(std::move(address), ValueLines::One);
}

MailMessage convert(GMimeMessage* message, const QDateTime& receivedTime) {
    MailMessage m;
    GMimeObject* object = GMIME_OBJECT(message);
    GMimeObject* main = g_mime_message_get_mime_part(message);
    m.isMail = isMail(main);

    const QDateTime date = localTime(g_mime_message_get_date(message));
    m.ReceivedTime = receivedTime.isValid() ? receivedTime : date;
    m.SentOn = date.isValid() ? date : m.ReceivedTime;

    // The message's legacy text, its headers' and its body's, tells its one code page. With none, the
    // encoded words that their set does not hold are weighed by the name of their set, over all the
    // message's headers together: a list of many names costs no weighing for each.
    const QByteArray subject = firstRawHeader(object, "Subject");
    const BodyPart body = readParts(main, m);
    const PartBytes bodyBytes = partBytes(body.part);
    const std::optional<QString> namedBody = MailText::namedText(bodyBytes.bytes, bodyBytes.charset);
    QByteArray legacy;
    QList<QByteArray> headers;
    for (const char* header : kAddressHeaders)
        headers << rawHeader(object, header);
    headers << subject;
    for (const QByteArray& raw : headers)
        legacy += MailText::legacyHeaderText(raw);
    if (!namedBody) legacy += MailText::legacyLines(bodyBytes.bytes);
    Pages pages;
    if (!legacy.isEmpty())
        pages.legacy = detectCodePage(legacy);
    else
        for (const QByteArray& raw : headers)
            pages.words.gather(raw);
    const QByteArray& page = pages.legacy;

    const std::vector<Address> to = addresses(message, "To", GMIME_ADDRESS_TYPE_TO, pages);
    const std::vector<Address> cc = addresses(message, "Cc", GMIME_ADDRESS_TYPE_CC, pages);
    const std::vector<Address> bcc = addresses(message, "Bcc", GMIME_ADDRESS_TYPE_BCC, pages);
    m.To = listText(to);
    m.CC = listText(cc);
    m.BCC = listText(bcc);
    m.toAddresses = bareAddresses(to);
    m.ccAddresses = bareAddresses(cc);
    m.bccAddresses = bareAddresses(bcc);

    m.Subject = MailText::decodeHeader(subject, page, &pages.words);
    const std::vector<Address> from = addresses(message, "From", GMIME_ADDRESS_TYPE_FROM, pages);
    if (!from.empty()) {
        m.fromAddress = from.front().addr;
        m.SenderName = from.front().name.isEmpty() ? from.front().addr : from.front().name;
    }
    const std::vector<Address> replyTo = addresses(message, "Reply-To", GMIME_ADDRESS_TYPE_REPLY_TO, pages);
    m.replyAddress = replyTo.empty() ? m.fromAddress : replyTo.front().addr;

    if (body.part) {
        const QString text = namedBody ? *namedBody : MailText::toUnicode(bodyBytes.bytes, {}, page);
        m.Body = body.html ? MailText::plainFromHtml(text) : text;
    }
    storedForm(m);
    return m;
}

// A line that reads as a header: a name of printable characters without ":" (blanks may follow it), then
// ":".
bool isHeaderLine(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] > ' ' && line[i] < 127 && line[i] != ':')
        ++i;
    if (i == 0) return false;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i < line.size() && line[i] == ':';
}

// The line starting at pos, without its line end; *next is where the line after it starts.
QByteArrayView lineAt(QByteArrayView bytes, qsizetype pos, qsizetype* next) {
    const qsizetype lf = bytes.indexOf('\n', pos);
    const qsizetype end = lf < 0 ? bytes.size() : lf;
    if (next) *next = lf < 0 ? bytes.size() : lf + 1;
    QByteArrayView line = bytes.sliced(pos, end - pos);
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

// The boundary parameter of a Content-Type value, unquoted; empty when it names none.
QByteArray boundaryOf(QByteArrayView value) {
    const QByteArray lower = value.toByteArray().toLower();
    qsizetype at = 0;
    while ((at = lower.indexOf("boundary", at)) >= 0) {
        const bool wordStart =
            at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\t';
        qsizetype i = at + 8;
        at = i;
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        if (!wordStart || i >= value.size() || value[i] != '=') continue;
        ++i;
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        if (i < value.size() && value[i] == '"') {
            const qsizetype close = value.indexOf('"', i + 1);
            return value.sliced(i + 1, (close < 0 ? value.size() : close) - i - 1).toByteArray();
        }
        qsizetype end = i;
        while (end < value.size() && value[end] != ';' && value[end] != ' ' && value[end] != '\t')
            ++end;
        return value.sliced(i, end - i).toByteArray();
    }
    return {};
}

// Where MIME parts' headers run straight into their content (base64 data written without the empty line
// before it): the library takes such a line for more header, and one over 4 KB ends its whole parse, so
// that the rest of the message, later parts and text included, is lost. The places where an empty line
// ends those headers; none for a message whose parts are all well formed.
std::vector<qsizetype> partHeadersRunningOn(QByteArrayView bytes) {
    std::vector<qsizetype> places;
    // Looked up at every content line that starts with "--": a set, since every part may name one.
    QSet<QByteArray> boundaries;
    enum class State { MessageHeaders, PartHeaders, Content } state = State::MessageHeaders;
    QByteArray contentType; // the Content-Type of the header block being read, unfolded
    bool inContentType = false;
    const auto endHeaders = [&] {
        if (const QByteArray b = boundaryOf(contentType); !b.isEmpty()) boundaries.insert(b);
        contentType.clear();
        inContentType = false;
        state = State::Content;
    };
    for (qsizetype pos = 0; pos < bytes.size();) {
        qsizetype next = 0;
        const QByteArrayView line = lineAt(bytes, pos, &next);
        if (state == State::Content) {
            if (line.startsWith("--") && !boundaries.empty()) {
                QByteArrayView mark = line.sliced(2);
                while (mark.endsWith(' ') || mark.endsWith('\t'))
                    mark.chop(1);
                if (boundaries.contains(mark.toByteArray())) state = State::PartHeaders;
            }
        } else if (line.isEmpty()) {
            endHeaders();
        } else if (line[0] == ' ' || line[0] == '\t') {
            if (inContentType) contentType.append(line);
        } else if (isHeaderLine(line)) {
            inContentType = line.size() >= 13 &&
                            QByteArrayView(line.first(13)).compare("content-type:", Qt::CaseInsensitive) == 0;
            if (inContentType) contentType = line.sliced(13).toByteArray();
        } else if (state == State::PartHeaders) {
            places.push_back(pos);
            endHeaders();
        } else {
            endHeaders(); // the library's own reading of a message's first non-header line stands
        }
        pos = next;
    }
    return places;
}

// The message with an empty line put in at each place.
QByteArray withEmptyLines(QByteArrayView bytes, const std::vector<qsizetype>& places) {
    const bool crlf = bytes.contains("\r\n");
    QByteArray out;
    out.reserve(bytes.size() + qsizetype(places.size()) * 2);
    qsizetype from = 0;
    for (const qsizetype at : places) {
        out.append(bytes.sliced(from, at - from));
        out.append(crlf ? "\r\n" : "\n");
        from = at;
    }
    out.append(bytes.sliced(from));
    return out;
}

// Where the message's header block ends: at its first empty line, else at the end of the message.
qsizetype headerBlockEnd(QByteArrayView bytes) {
    for (qsizetype pos = 0; pos < bytes.size();) {
        qsizetype next = 0;
        if (lineAt(bytes, pos, &next).isEmpty()) return pos;
        pos = next;
    }
    return bytes.size();
}

// The message with its headers as the library can parse them. The library reads a raw header as a C
// string, so that a NUL cuts it short ("Second interview" of a longer subject), and its address parser
// makes no address of a display name holding a control character: the sender would be lost. The stray
// controls go from the header block before it parses it (a line break of a word processor parting two
// words as a space, as in any one-line value); headers written in an ISO-2022 form, whose escapes carry
// its shifts, are first rewritten in UTF-8. None when the headers need neither.
std::optional<QByteArray> withPlainHeaders(QByteArrayView bytes) {
    const qsizetype end = headerBlockEnd(bytes);
    const QByteArrayView block = bytes.first(end);
    if (!hasStrayControl(block)) return std::nullopt;
    QByteArray headers = block.toByteArray();
    if (const std::optional<QByteArray> form = iso2022Form(block))
        headers = decodeCodePage(block, *form).toUtf8();
    return withoutStrayControls(std::move(headers), ValueLines::One).append(bytes.sliced(end));
}

// True when the header block (up to the first empty line) is longer than the bound. One pass that stops at
// the empty line.
bool headersTooLong(QByteArrayView bytes) {
    const qsizetype limit = std::min(bytes.size(), MailReader::kMaxHeaderBytes + 1);
    bool lineStart = true;
    for (qsizetype i = 0; i < limit; ++i) {
        const char c = bytes[i];
        if (lineStart && (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')))
            return false;
        lineStart = c == '\n';
    }
    return bytes.size() > MailReader::kMaxHeaderBytes;
}

} // namespace

MailReader::Result MailReader::read(QByteArrayView bytes, const QDateTime& receivedTime) {
    MailText::initLibrary();
    Result result;
    if (headersTooLong(bytes)) {
        result.status = Status::HeadersTooLong;
        return result;
    }
    QByteArray mended;
    if (std::optional<QByteArray> plain = withPlainHeaders(bytes)) {
        mended = *std::move(plain);
        bytes = mended;
    }
    if (const std::vector<qsizetype> places = partHeadersRunningOn(bytes); !places.empty()) {
        mended = withEmptyLines(bytes, places);
        bytes = mended;
    }
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), size_t(bytes.size())));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
    // The library's loose reading of encoded words looks from every "=?" to the end of its header for a
    // close, so that a header of openers that never close costs the square of its length (a 1 MB subject
    // some minutes), and part headers have no bound. Its strict reading takes only words set apart by
    // white space, in one pass. No text of the library's decoding is kept: subjects and the names of
    // addresses with encoded words are decoded here from the raw headers, and file names only count.
    const std::unique_ptr<GMimeParserOptions, void (*)(GMimeParserOptions*)> options(
        g_mime_parser_options_new(), g_mime_parser_options_free);
    g_mime_parser_options_set_rfc2047_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_STRICT);
    Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.p, options.get()));
    if (!message.p) return result;
    result.status = Status::Read;
    result.message = convert(message.p, receivedTime);
    return result;
}

MailReader::Result MailReader::readMboxEntry(QByteArrayView bytes, const QDateTime& fromLineTime) {
    if (bytes.endsWith("\n\n"))
        bytes.chop(1);
    else if (bytes.endsWith("\r\n\r\n"))
        bytes.chop(2);
    return read(bytes, fromLineTime);
}

QList<MailReader::MboxEntry> MailReader::mboxEntries(const QString& path, bool* ok) {
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    if (!opened || file.size() == 0) return {};
    // Mapped, not read: a large mbox file is only looked through here.
    const uchar* mapped = file.map(0, file.size());
    if (mapped) return mboxEntriesIn(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
    const QByteArray bytes = file.readAll();
    if (ok) *ok = file.error() == QFileDevice::NoError;
    return mboxEntriesIn(bytes);
}

QList<MailReader::MboxEntry> MailReader::mboxEntriesIn(QByteArrayView bytes) {
    // The file is split at its separator lines here rather than by the library, which ends a message at
    // any "From " line and stops at the first place where it builds no message. A separator starts with
    // "From " at the start of the file or after an empty line, and a header line follows it; any other
    // "From " line (old programs left them unescaped in bodies) belongs to its message.
    QList<MboxEntry> out;
    bool afterEmpty = true;
    for (qsizetype pos = 0; pos < bytes.size();) {
        qsizetype next = 0;
        const QByteArrayView line = lineAt(bytes, pos, &next);
        if (afterEmpty && line.startsWith("From ") && next < bytes.size() &&
            isHeaderLine(lineAt(bytes, next, nullptr))) {
            if (!out.isEmpty()) out.last().end = pos;
            out.append({next, bytes.size(), fromLineTime(line)});
        }
        afterEmpty = line.isEmpty();
        pos = next;
    }
    return out;
}

QDateTime MailReader::fromLineTime(QByteArrayView line) {
    // "From <sender> <weekday> <month> <day> <hh:mm[:ss]> [zone] <year>", as written by delivery agents.
    static const QRegularExpression date(
        QStringLiteral("(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun)\\s+(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"
                       "\\s+(\\d{1,2})\\s+"
                       "(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s+(?:[A-Za-z]{1,5}\\s+|[+-]\\d{4}\\s+)?(\\d{4})"));
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QRegularExpressionMatch m =
        date.match(QString::fromLatin1(line.first(std::min<qsizetype>(line.size(), 1000))));
    if (!m.hasMatch()) return {};
    const QDate day(m.captured(6).toInt(), int(months.indexOf(m.captured(1))) + 1, m.captured(2).toInt());
    const QTime time(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
    if (!day.isValid() || !time.isValid()) return {};
    return QDateTime(day, time);
}

} // namespace platform
