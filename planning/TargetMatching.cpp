#include "planning/TargetMatching.h"

#include "data/Target.h"
#include "data/dataZQ.h"

namespace {
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

// The name without its blanks, in capitals.
QString squeezed(const QString& name) {
    QString s = name;
    s.remove(QLatin1Char(' '));
    return s.toUpper();
}

// The likeness of two names: the characters of b are looked for in a from left to right; each one found
// right after the one before lengthens a run, and long runs count for more than scattered hits.
int similar(const QString& a, const QString& b) {
    QString A = squeezed(a);
    QString B = squeezed(b);
    const int la = A.size();
    const int lb = B.size();
    // A name of blanks only has nothing to compare (and would divide by nothing).
    if (la == 0 || lb == 0) return 0;
    int length = 0;
    if (la < lb) {
        A += QString(lb - la, QLatin1Char('!'));
        length = lb;
    } else {
        B += QString(la - lb, QLatin1Char('!'));
        length = la;
    }
    double divisor = lb;
    double ratio = double(la) / double(lb);
    if (ratio > 1) ratio = 1 / ratio;

    double score = 0;
    double run = 0;
    double inc = 0;
    int prev = 0;
    int start = 1;
    for (int i = 0; i < length; ++i) {
        const int p = int(A.indexOf(B.at(i), start - 1)) + 1; // 0 when not found
        if (p <= prev) {
            prev = 0;
            score -= 1;
        }
        if (prev > 0 && p > 0) {
            run = p == prev + 1 ? run + ratio : 0;
            inc = run + 1;
        } else {
            inc = 0;
        }
        score += inc;
        prev = p;
        if (score > 2 && p > 1) start = p - 1;
    }
    if (divisor < length / 2.0) divisor = length / 1.5;
    return score / divisor > 0.9 ? 2 : 0;
}
} // namespace

int compNames(const QString& a, const QString& b) {
    if (a == b) return 1;
    if (a.contains(b) || b.contains(a)) return 2;
    return similar(a, b);
}

TargetMatching::TargetMatching(dataZQ& db, Confirm confirm) : m_db(db), m_confirm(std::move(confirm)) {}

QString TargetMatching::confirmText(const QString& targetName, const QString& companyName) {
    return QStringLiteral("Found [") + targetName + QStringLiteral("] in Target Company List \r\n and   [") +
           companyName + QStringLiteral("] in database.  Do these refer to the the same company?");
}

void TargetMatching::readCompanyNames() {
    m_names.clear();
    const std::optional<QStringList> names = m_db.getCompanyNames();
    if (!names) return;
    // An empty or blank name would be held in every target's name and match them all.
    for (const QString& name : *names)
        if (!name.trimmed().isEmpty()) m_names << name;
}

void TargetMatching::syncTargetWithDatabase(QList<std::shared_ptr<Target>>& targets, int index) {
    if (index < 1 || index > targets.size() || !targets.at(index - 1)) return;
    sync(*targets[index - 1]);
}

void TargetMatching::sync(Target& target) {
    QString n = target.TargetName;
    for (const QString& m : std::as_const(m_names)) {
        // Compared once: only a rename changes the answer, and then the names are equal.
        int same = compNames(n, m);
        if (same == 2 && m_confirm && m_confirm(n, m)) {
            target.TargetName = m;
            n = m;
            same = 1;
        }
        if (same == 1) markInDatabase(target, n);
    }
}

void TargetMatching::markInDatabase(Target& target, const QString& name) {
    target.indb = kYes;
    const int key = m_db.getCompanyKey(name, false);
    m_db.execQuery(QStringLiteral("Update Target set CompanyKey=? WHERE Name=?"), {key, name});
    target.CompanyKey = key;
    const int contacts = m_db.getContactCountByCompanyKey(key);
    target.ContactCount = contacts;
    const std::optional<QStringList> titles = m_db.getPositionNames(name);
    target.PositionCount = titles ? int(titles->size()) : 0;
    if (contacts < 1) {
        target.Contacted = kNo;
        return;
    }
    int history = 0;
    if (const std::optional<QList<int>> keys = m_db.getContactKeys(key))
        for (const int contactKey : *keys)
            history += m_db.getHistoryCount(contactKey);
    target.Contacted = history > 0 ? kYes : kNo;
}
