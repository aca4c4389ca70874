/*
 * Turns a company name into the address of its data file, and the server's reply into a
 * CompanyData. requestUrl gets the file name from fileName and returns either a URL or a message
 * to show; read walks the XML once and returns a complete result or nothing. The two halves share
 * no state, and neither sends a request itself.
 */
#include "planning/CompanyData.h"

#include "platform/WebAddress.h"

#include <QXmlStreamReader>

// "A & B`s" becomes "A_and_Bs".
QString CompanyData::fileName(const QString& company) {
    QString name = company;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name.remove(QLatin1Char('`'));
    name.replace(QLatin1Char('&'), QStringLiteral("and"));
    return name;
}

std::variant<QUrl, QString> CompanyData::requestUrl(const QString& serverBase, const QString& company) {
    const platform::WebAddress base = platform::webAddress(serverBase);
    switch (base.kind) {
    case platform::WebAddress::Kind::Empty:
        return QStringLiteral("No company data server is set up (Options, Company Data Server).");
    case platform::WebAddress::Kind::NotWeb:
        return QStringLiteral("The company data server address must begin with http:// or https://.");
    case platform::WebAddress::Kind::Web:
        break;
    }
    // fromEncoded keeps percent escapes already in the base as they are. Query and fragment are
    // dropped because the file's path is appended to the base path.
    QUrl url = QUrl::fromEncoded(base.url.toUtf8());
    url.setQuery(QString());
    url.setFragment(QString());
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // toPercentEncoding also encodes "/", so "A/B" becomes "A%2FB" and stays one path segment.
    path += QStringLiteral("/cdata/") + QString::fromLatin1(QUrl::toPercentEncoding(fileName(company))) +
            QStringLiteral(".xml");
    // The path is already encoded. setPath's default mode would take "%" literally and turn "%2F"
    // into "%252F".
    url.setPath(path, QUrl::StrictMode);
    return url;
}

std::optional<CompanyData> CompanyData::read(const QByteArray& reply) {
    CompanyData data;
    QXmlStreamReader xml(reply);
    bool rootSeen = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // A document type stands before the root element, so it is met here before any field is
        // taken.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            break;
        default:
            continue;
        }
        if (rootSeen || xml.name() != QLatin1String("company")) return std::nullopt;
        rootSeen = true;
        // Ends at the root's closing tag; the outer loop then reads on, so malformed content after
        // the root still surfaces as an error.
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // Reads up to the child's own end tag and drops nested elements, which keeps the loop
            // at the level of the root's children.
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            if (xml.hasError()) return std::nullopt;
            // An empty element neither erases an earlier value nor adds a blank executive or unit.
            if (text.isEmpty()) continue;
            if (name == QLatin1String("executive")) {
                if (data.executives.size() < kMaxExecutives) data.executives << text;
            } else if (name == QLatin1String("unit")) {
                data.units << text;
            } else {
                // Stays null for an unknown element, which is then ignored. When a known element
                // repeats, the last non-empty text wins.
                QString CompanyData::*field = nullptr;
                if (name == QLatin1String("business"))
                    field = &CompanyData::business;
                else if (name == QLatin1String("industry"))
                    field = &CompanyData::industry;
                else if (name == QLatin1String("sector"))
                    field = &CompanyData::sector;
                else if (name == QLatin1String("type"))
                    field = &CompanyData::type;
                else if (name == QLatin1String("employees"))
                    field = &CompanyData::employees;
                else if (name == QLatin1String("sales"))
                    field = &CompanyData::sales;
                else if (name == QLatin1String("public"))
                    field = &CompanyData::publicCompany;
                else if (name == QLatin1String("url"))
                    field = &CompanyData::url;
                if (field) data.*field = text;
            }
        }
    }
    // atEnd is also true after an error, so the loop may have stopped halfway; partly filled data
    // is discarded here.
    if (xml.hasError() || !rootSeen) return std::nullopt;
    return data;
}
