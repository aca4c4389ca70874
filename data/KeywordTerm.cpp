#include "data/KeywordTerm.h"

#include <QChar>
#include <QList>
#include <QSet>
#include <mutex>
#include <sqlite3.h>

namespace KeywordTerm {
namespace {

constexpr int kMinimum = 3; // the trigram index finds texts of three characters or more
constexpr char32_t kDotAbove = 0x0307;
constexpr char32_t kCapitalIWithDot = 0x0130;

fts5_api* fts5(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
    sqlite3_bind_pointer(stmt, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return api;
}

// How the trigram tokenizer folds one character: the first character of the trigram it makes of the
// character and two blanks.
class Folder {
public:
    explicit Folder(sqlite3* db) {
        fts5_api* api = fts5(db);
        void* userData = nullptr;
        if (!api || api->xFindTokenizer(api, "trigram", &userData, &m_tokenizer) != SQLITE_OK) return;
        if (m_tokenizer.xCreate(userData, nullptr, 0, &m_instance) != SQLITE_OK) m_instance = nullptr;
    }
    ~Folder() {
        if (m_instance) m_tokenizer.xDelete(m_instance);
    }
    bool ok() const { return m_instance != nullptr; }
    QByteArray fold(char32_t c) {
        const QByteArray text = QString::fromUcs4(&c, 1).toUtf8() + "  ";
        m_token.clear();
        m_tokenizer.xTokenize(m_instance, this, FTS5_TOKENIZE_DOCUMENT, text.constData(),
                              static_cast<int>(text.size()), &Folder::onToken);
        return m_token.chopped(std::min<qsizetype>(2, m_token.size()));
    }

private:
    static int onToken(void* self, int, const char* token, int size, int, int) {
        auto* folder = static_cast<Folder*>(self);
        if (folder->m_token.isEmpty()) folder->m_token = QByteArray(token, size);
        return SQLITE_OK;
    }
    fts5_tokenizer m_tokenizer{};
    Fts5Tokenizer* m_instance = nullptr;
    QByteArray m_token;
};

// The lower-case characters that another character lower-cases to while the index folds the two apart:
// a row holding the other character would match the search but not the index. Worked out once from the
// tokenizer itself, so it follows the SQLite the program runs with. None when the tokenizer is missing.
std::optional<QSet<char32_t>> unsafeCharacters(sqlite3* db) {
    static std::once_flag once;
    static std::optional<QSet<char32_t>> unsafe;
    std::call_once(once, [db] {
        Folder folder(db);
        if (!folder.ok()) return;
        QSet<char32_t> out{kDotAbove};
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c == 0xD800) c = 0xE000;
            const char32_t lower = QChar::toLower(c);
            // The capital I with dot lower-cases to two characters, "i" and the dot above; its dot is unsafe,
            // and an "i" that ends the looked-up text is left out (below).
            if (lower == c || c == kCapitalIWithDot) continue;
            if (folder.fold(c) != folder.fold(lower)) out.insert(lower);
        }
        unsafe = std::move(out);
    });
    return unsafe;
}

bool ascii(const QString& text) {
    for (const QChar ch : text)
        if (ch.unicode() >= 0x80) return false;
    return true;
}

} // namespace

std::optional<QString> indexed(const QString& lowered, sqlite3* db) {
    if (lowered.contains(QChar(0))) return std::nullopt;
    if (ascii(lowered)) {
        // LIKE matches only ASCII characters to ASCII characters, which the index folds as LIKE does.
        if (lowered.size() < kMinimum) return std::nullopt;
        return lowered;
    }
    const std::optional<QSet<char32_t>> unsafe = unsafeCharacters(db);
    if (!unsafe) return std::nullopt;
    // The longest run of safe characters. Within it, a row's characters match the search's one for one.
    const QList<uint> chars = lowered.toUcs4();
    qsizetype bestStart = 0, bestLength = 0;
    for (qsizetype start = 0; start < chars.size();) {
        qsizetype end = start;
        while (end < chars.size() && !unsafe->contains(chars[end]))
            ++end;
        // A run that ends in "i" could end where a row has the capital I with dot, whose dot follows
        // outside the run: that "i" is not looked up.
        qsizetype length = end - start;
        while (length > 0 && chars[start + length - 1] == 'i')
            --length;
        if (length > bestLength) {
            bestStart = start;
            bestLength = length;
        }
        start = end + 1;
    }
    if (bestLength < kMinimum) return std::nullopt;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()) + bestStart, bestLength);
}

} // namespace KeywordTerm
