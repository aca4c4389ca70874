#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <variant>

// The data file about one company that the company data server hands out for the targets window's web
// fill. The reply is UTF-8 XML with the root element "company" and optional children "business",
// "industry", "sector", "type", "employees", "sales", "public" ("Yes" or "No"), "url", up to five
// "executive" ("Name, Title") and any number of "unit". Only these texts are taken from it: nothing in a
// reply is run, opened, followed or written to a file.
struct CompanyData {
    // The fields the reply carries with a text; empty when it does not carry them.
    QString business, industry, sector, type, employees, sales, publicCompany, url;
    QStringList executives; // at most five
    QStringList units;

    static inline const QString kNotCompanyData = QStringLiteral("The reply is not company data.");
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;
    static constexpr int kMaxExecutives = 5;

    // The data file's name for a company: blanks become "_", back-quotes go, "&" becomes "and".
    static QString fileName(const QString& company);
    // The address of the company's file under the server's base address (a base without a scheme is
    // taken as http), or the message that says why there is none: no server set up, or a server that is
    // not reached by http or https. The file name is percent-encoded, so it cannot leave "/cdata/".
    static std::variant<QUrl, QString> requestUrl(const QString& serverBase, const QString& company);
    // The reply read as company data; nothing when it is not (not well-formed, another root, a document
    // type or an entity reference).
    static std::optional<CompanyData> read(const QByteArray& reply);
};
