#include "tests/support/LegacyAddressBooks.h"

#include <QStringEncoder>
#include <QStringList>

namespace legacy {
namespace {

struct Names {
    QStringList first, last, companies, cities;
};

// Row i takes the i-th name (given and family names agree), and companies and cities in other turns,
// so that a long file is not ten rows repeated.
QList<Row> rowsOf(const Names& n, int count) {
    QList<Row> rows;
    for (int i = 0; i < count; ++i) {
        const qsizetype k = n.first.size();
        rows.append(
            {n.first[i % k], n.last[i % k], n.companies[(i + i / k) % k], n.cities[(i * 7 + i / k) % k], {}});
    }
    return rows;
}

QByteArray encoded(const char* codePage, const QString& text) {
    QStringEncoder encoder(codePage);
    return encoder.encode(text);
}

QString quoted(const QString& field) {
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

AddressBook russian(int rows) {
    static const Names names{
        {"Наталья", "Иван", "Сергей", "Ольга", "Алексей", "Екатерина", "Дмитрий", "Татьяна", "Михаил",
         "Анна"},
        {"Попова", "Иванов", "Смирнов", "Кузнецова", "Соколов", "Лебедева", "Козлов", "Новикова", "Морозов",
         "Волкова"},
        {"ИП Иванов", "ООО Ромашка", "Газпромбанк", "Северсталь", "ЗАО Вектор", "Торговый дом Восток",
         "Сбербанк", "Ростелеком", "Аэрофлот", "Уралхим"},
        {"Москва", "Санкт-Петербург", "Новосибирск", "Екатеринбург", "Казань", "Нижний Новгород", "Самара",
         "Омск", "Ростов-на-Дону", "Уфа"},
    };
    return {rows == 10 ? "Russian, 10 rows" : "Russian, 100 rows", "windows-1251",
            QStringLiteral("Имя,Фамилия,Организация,Город"), rowsOf(names, rows)};
}

AddressBook greek30() {
    static const Names names{
        {"Γιώργος", "Μαρία", "Νίκος", "Ελένη", "Κώστας", "Άννα", "Δημήτρης", "Σοφία", "Γιάννης", "Κατερίνα"},
        {"Παπαδόπουλος", "Παπαδοπούλου", "Οικονόμου", "Γεωργίου", "Νικολάου", "Αθανασίου", "Βασιλείου",
         "Δημητρίου", "Ιωάννου", "Καραγιάννη"},
        {"Τράπεζα Πειραιώς", "Δέλτα Τρόφιμα", "Αλουμίνιο Ελλάδος", "Ελληνικά Πετρέλαια", "Μυτιληναίος",
         "Άβαξ", "Κωτσόβολος", "Πλαίσιο", "Ελληνικά Ταχυδρομεία", "Αθηναϊκή Ζυθοποιία"},
        {"Αθήνα", "Θεσσαλονίκη", "Πάτρα", "Ηράκλειο", "Λάρισα", "Βόλος", "Ιωάννινα", "Χανιά", "Ρόδος",
         "Καλαμάτα"},
    };
    return {"Greek, 30 rows", "windows-1253", QStringLiteral("Όνομα,Επώνυμο,Εταιρεία,Πόλη"),
            rowsOf(names, 30)};
}

AddressBook polish30() {
    static const Names names{
        {"Małgorzata", "Paweł", "Agnieszka", "Krzysztof", "Katarzyna", "Tomasz", "Barbara", "Łukasz",
         "Joanna", "Grzegorz"},
        {"Wiśniewska", "Kowalski", "Wójcik", "Kamiński", "Lewandowska", "Zieliński", "Szymańska", "Woźniak",
         "Dąbrowska", "Kozłowski"},
        {"Bank Śląski", "Spółka Budowlana", "Orlen", "Żabka", "Poczta Polska", "Łódzkie Zakłady Włókiennicze",
         "PKO Bank Polski", "Mleczarnia Mlekpol", "Fabryka Mebli", "Wydawnictwo Znak"},
        {"Warszawa", "Kraków", "Łódź", "Wrocław", "Poznań", "Gdańsk", "Szczecin", "Bydgoszcz", "Lublin",
         "Białystok"},
    };
    return {"Polish, 30 rows", "windows-1250", QStringLiteral("Imię,Nazwisko,Firma,Miasto"),
            rowsOf(names, 30)};
}

AddressBook western30() {
    static const Names names{
        {"Jürgen", "François", "José", "Agnès", "Björn", "Zoë", "Hélène", "Søren", "Inés", "Günter"},
        {"Müller", "Lefèvre", "Núñez", "Peña", "Ångström", "Brown", "Dubois", "Jørgensen", "García",
         "Schäfer"},
        {"Café Central", "Crème brûlée & Señor", "Señor Foods", "Bäckerei Weiß", "Société Générale",
         "Øresund AB", "Müller & Söhne", "Compañía Nacional", "Château Margaux", "Zürich Versicherung"},
        {"München", "Köln", "Düsseldorf", "Besançon", "Orléans", "Málaga", "Córdoba", "Zürich", "Malmö",
         "København"},
    };
    return {"Western, 30 rows", "windows-1252", QStringLiteral("First Name,Last Name,Company,Business City"),
            rowsOf(names, 30)};
}

AddressBook oneRow(const char* what, const char* codePage, Row row) {
    return {what, codePage, {}, {std::move(row)}};
}

QList<AddressBook> westernOneRows() {
    return {
        oneRow("one row: Café Central", "windows-1252", {"Anna", "Smith", "Café Central", {}, {}}),
        oneRow("one row: Zoë", "windows-1252", {"Zoë", "Brown", "Acme", {}, {}}),
        oneRow("one row: José Núñez, Señor Foods", "windows-1252", {"José", "Núñez", "Señor Foods", {}, {}}),
        oneRow("one row: François Lefèvre", "windows-1252", {"François", "Lefèvre", {}, {}, {}}),
        oneRow("one row: Agnès Peña, Crème brûlée & Señor", "windows-1252",
               {"Agnès", "Peña", "Crème brûlée & Señor", {}, {}}),
        oneRow("one row: Björn Ångström, Øresund", "windows-1252", {"Björn", "Ångström", "Øresund", {}, {}}),
        oneRow("one row: a note with 5€ – “quoted” —", "windows-1252",
               {"Ann", "Lee", "Acme", {}, "Paid 5€ – “quoted” — thanks"}),
    };
}

QStringList fields(const Row& row) {
    QStringList out{row.first, row.last, row.company};
    if (!row.city.isEmpty() || !row.note.isEmpty()) out << row.city;
    if (!row.note.isEmpty()) out << row.note;
    while (out.size() > 1 && out.last().isEmpty())
        out.removeLast();
    return out;
}

QByteArray csv(const AddressBook& book) {
    const bool many = book.rows.size() > 1;
    QString text;
    if (!book.header.isEmpty()) text += book.header + QStringLiteral("\r\n");
    for (const Row& r : book.rows) {
        QStringList fields = legacy::fields(r);
        if (many) {
            for (QString& f : fields)
                f = quoted(f);
        }
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return encoded(book.codePage, text);
}

QByteArray vcards(const AddressBook& book) {
    QString text;
    for (const Row& r : book.rows) {
        text += QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\nFN:%2 %1\r\n").arg(r.last, r.first);
        if (!r.company.isEmpty()) text += QStringLiteral("ORG:%1\r\n").arg(r.company);
        if (!r.note.isEmpty()) text += QStringLiteral("TITLE:%1\r\n").arg(r.note);
        if (!r.city.isEmpty()) text += QStringLiteral("ADR;WORK:;;;%1;;;\r\n").arg(r.city);
        text += QStringLiteral("END:VCARD\r\n");
    }
    return encoded(book.codePage, text);
}

LocaleScope::LocaleScope(const QByteArray& lang, const QByteArray& lcCtype, const QByteArray& lcAll) {
    const std::pair<const char*, const QByteArray*> wanted[] = {
        {"LANG", &lang}, {"LC_CTYPE", &lcCtype}, {"LC_ALL", &lcAll}};
    for (const auto& [name, value] : wanted) {
        m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        if (value->isEmpty())
            qunsetenv(name);
        else
            qputenv(name, *value);
    }
}

LocaleScope::~LocaleScope() {
    for (const Saved& s : m_saved) {
        if (s.set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}

} // namespace legacy
