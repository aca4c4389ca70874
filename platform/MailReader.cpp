// The message reader: one parsed message into a MailMessage. Texts the library decodes wrongly in 3.2.13
// (runs of padded base64 encoded words, several-block base64 bodies) are taken raw and decoded by
// MailText instead.
#include <gmime/gmime.h>

#include "platform/MailReader.h"
#include "platform/MailText.h"

#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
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

void flatten(InternetAddressList* list, std::vector<Address>& into, int depth) {
    if (!list || depth > 4) return;
    const int n = internet_address_list_length(list);
    for (int i = 0; i < n; ++i) {
        InternetAddress* a = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(a)) {
            flatten(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a)), into, depth + 1);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(a)) {
            Address out;
            out.name = MailText::decodeHeader(unhide(internet_address_get_name(a)));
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

// The addresses of a header. The library's own list serves when the header has no encoded word; otherwise
// the raw header is parsed again with its encoded words hidden, so that their names are decoded here.
std::vector<Address> addresses(GMimeMessage* message, const char* header, GMimeAddressType type) {
    std::vector<Address> out;
    QByteArray raw = rawHeader(GMIME_OBJECT(message), header);
    if (raw.trimmed().isEmpty()) return out;
    if (!raw.contains(kWordStart)) {
        flatten(g_mime_message_get_addresses(message, type), out, 0);
        return out;
    }
    raw.replace('\r', "").replace('\n', "");
    raw.replace(kWordStart, kHiddenWordStart);
    InternetAddressList* list = internet_address_list_parse(nullptr, raw.constData());
    if (!list) return out;
    flatten(list, out, 0);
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

// The decoded text of a leaf part, in its character set.
QString partText(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content) return {};
    QByteArray bytes;
    if (g_mime_data_wrapper_get_encoding(content) == GMIME_CONTENT_ENCODING_BASE64) {
        bytes = MailText::decodeBase64Blocks(streamBytes(g_mime_data_wrapper_get_stream(content)));
    } else {
        Ref<GMimeStream> decoded(g_mime_stream_mem_new());
        g_mime_data_wrapper_write_to_stream(content, decoded.p);
        GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(decoded.p));
        bytes = QByteArray(reinterpret_cast<const char*>(array->data), qsizetype(array->len));
    }
    return MailText::toUnicode(bytes,
                               g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset"));
}

bool markedAttachment(GMimeObject* object) {
    GMimeContentDisposition* d = g_mime_object_get_content_disposition(object);
    return d && g_mime_content_disposition_is_attachment(d);
}

// The body and the attachments: the leaves of the part tree, walked in order without recursion.
void readParts(GMimeObject* main, MailMessage& m) {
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
    if (plain)
        m.Body = partText(plain);
    else if (html)
        m.Body = MailText::plainFromHtml(partText(html));
}

QDateTime localTime(GDateTime* d) {
    if (!d) return {};
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(d));
}

MailMessage convert(GMimeMessage* message, const QDateTime& receivedTime) {
    MailMessage m;
    GMimeObject* object = GMIME_OBJECT(message);
    GMimeObject* main = g_mime_message_get_mime_part(message);
    m.isMail = isMail(main);

    const QDateTime date = localTime(g_mime_message_get_date(message));
    m.ReceivedTime = receivedTime.isValid() ? receivedTime : date;
    m.SentOn = date.isValid() ? date : m.ReceivedTime;

    const std::vector<Address> to = addresses(message, "To", GMIME_ADDRESS_TYPE_TO);
    const std::vector<Address> cc = addresses(message, "Cc", GMIME_ADDRESS_TYPE_CC);
    const std::vector<Address> bcc = addresses(message, "Bcc", GMIME_ADDRESS_TYPE_BCC);
    m.To = listText(to);
    m.CC = listText(cc);
    m.BCC = listText(bcc);
    m.toAddresses = bareAddresses(to);
    m.ccAddresses = bareAddresses(cc);
    m.bccAddresses = bareAddresses(bcc);

    m.Subject = MailText::decodeHeader(firstRawHeader(object, "Subject"));
    const std::vector<Address> from = addresses(message, "From", GMIME_ADDRESS_TYPE_FROM);
    if (!from.empty()) {
        m.fromAddress = from.front().addr;
        m.SenderName = from.front().name.isEmpty() ? from.front().addr : from.front().name;
    }
    const std::vector<Address> replyTo = addresses(message, "Reply-To", GMIME_ADDRESS_TYPE_REPLY_TO);
    m.replyAddress = replyTo.empty() ? m.fromAddress : replyTo.front().addr;

    readParts(main, m);
    return m;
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
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), size_t(bytes.size())));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
    Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.p, nullptr));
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

namespace {

QList<MailReader::MboxEntry> entries(GMimeStream* stream) {
    QList<MailReader::MboxEntry> out;
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream));
    g_mime_parser_set_format(parser.p, GMIME_FORMAT_MBOX);
    while (!g_mime_parser_eos(parser.p)) {
        Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.p, nullptr));
        if (!message.p) break;
        MailReader::MboxEntry e;
        e.begin = g_mime_parser_get_headers_begin(parser.p);
        e.end = g_mime_parser_tell(parser.p);
        char* marker = g_mime_parser_get_mbox_marker(parser.p);
        e.fromLineTime = MailReader::fromLineTime(marker ? QByteArrayView(marker) : QByteArrayView());
        g_free(marker);
        if (e.begin < 0 || e.end < e.begin) continue;
        out << e;
    }
    return out;
}

} // namespace

QList<MailReader::MboxEntry> MailReader::mboxEntries(const QString& path, bool* ok) {
    MailText::initLibrary();
    GError* error = nullptr;
    GMimeStream* stream = g_mime_stream_fs_open(QFile::encodeName(path).constData(), O_RDONLY, 0, &error);
    if (ok) *ok = stream != nullptr;
    if (!stream) {
        g_clear_error(&error);
        return {};
    }
    Ref<GMimeStream> owned(stream);
    return entries(stream);
}

QList<MailReader::MboxEntry> MailReader::mboxEntriesIn(QByteArrayView bytes) {
    MailText::initLibrary();
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), size_t(bytes.size())));
    return entries(stream.p);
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
