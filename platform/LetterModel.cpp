#include "platform/LetterModel.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace platform {

// One language's table: the costs of its letter pairs, or of its characters one by one.
struct LetterModel::Table {
    QByteArray language;
    QList<char32_t> alphabet;       // of a pair table; index 0 is the word's start and end
    QByteArray cells;               // the counts in half-bits, row by row, from '!'
    std::vector<float> cost;        // -log2 P(column | row), smoothed
    QHash<char32_t, float> singles; // of a table of characters one by one, their costs
    // Each character from `first` on, looked up at once: its row and column in a pair table (0: none),
    // or its cost in a table of single characters (negative: none).
    char32_t first = 0;
    std::vector<int> index;
    std::vector<float> single;
    bool pairs() const { return !cells.isEmpty(); }
    int indexOf(char32_t c) const {
        return c >= first && c - first < index.size() ? index[std::size_t(c - first)] : 0;
    }
    float singleOf(char32_t c) const {
        return c >= first && c - first < single.size() ? single[std::size_t(c - first)] : -1.f;
    }
};

namespace {

// A letter of another script costs about what a letter of a plain alphabet does, whichever language
// reads it: log2 of 30.
constexpr double kForeignLetter = 4.9;

LetterModel::Weights& currentWeights() {
    static LetterModel::Weights w;
    return w;
}

QMutex& guard() {
    static QMutex m;
    return m;
}

// The costs of a pair table under the current weights: the pair's likelihood, P(b | a) =
// (count(a, b) + s) / (count(a) + s n), cost(a, b) = -log2 P(b | a).
void makeCosts(LetterModel::Table& t) {
    const qsizetype n = t.alphabet.size() + 1;
    const double s = currentWeights().smoothing;
    std::vector<double> counts(static_cast<std::size_t>(n * n));
    for (qsizetype k = 0; k < n * n; ++k) {
        const int half = t.cells[k] - '!';
        counts[std::size_t(k)] = half == 0 ? 0 : std::exp2(half / 2.0) - 1;
    }
    t.cost.assign(std::size_t(n * n), 0.f);
    for (qsizetype a = 0; a < n; ++a) {
        double row = 0;
        for (qsizetype b = 0; b < n; ++b)
            row += counts[std::size_t(a * n + b)];
        for (qsizetype b = 0; b < n; ++b)
            t.cost[std::size_t(a * n + b)] =
                float(-std::log2((counts[std::size_t(a * n + b)] + s) / (row + s * double(n))));
    }
}

std::map<QByteArray, std::unique_ptr<LetterModel>>& models() {
    static std::map<QByteArray, std::unique_ptr<LetterModel>> all;
    return all;
}

std::map<QByteArray, QList<LetterModel::Share>>& shares() {
    static std::map<QByteArray, QList<LetterModel::Share>> all;
    return all;
}

// The tables of kData, read once: "P lang letters" and a line of cells; "S lang", lines of "cost chars",
// and "E"; "W page lang=share lang=share ...".
void readAll() {
    const QString data = QString::fromUtf8(LetterModel::kData);
    const QList<QStringView> lines = QStringView(data).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (line.startsWith(u"P ") && i + 1 < lines.size()) {
            auto t = std::make_unique<LetterModel::Table>();
            const qsizetype space = line.indexOf(u' ', 2);
            t->language = line.sliced(2, space - 2).toLatin1();
            for (const uint c : line.sliced(space + 1).toUcs4())
                t->alphabet << char32_t(c);
            t->cells = lines[++i].toLatin1();
            if (!t->alphabet.isEmpty()) {
                t->first = t->alphabet.first(); // sorted
                t->index.assign(std::size_t(t->alphabet.last() - t->first + 1), 0);
                for (qsizetype k = 0; k < t->alphabet.size(); ++k)
                    t->index[std::size_t(t->alphabet[k] - t->first)] = int(k + 1);
            }
            const qsizetype n = t->alphabet.size() + 1;
            if (t->cells.size() != n * n) continue;
            makeCosts(*t);
            const QByteArray language = t->language;
            models()[language] = std::make_unique<LetterModel>(std::move(t));
        } else if (line.startsWith(u"W ")) {
            const QList<QStringView> fields = line.sliced(2).split(u' ', Qt::SkipEmptyParts);
            QList<LetterModel::Share>& page = shares()[fields.value(0).toLatin1()];
            for (qsizetype k = 1; k < fields.size(); ++k)
                if (const qsizetype eq = fields[k].indexOf(u'='); eq > 0)
                    page.append({fields[k].first(eq).toLatin1(), fields[k].sliced(eq + 1).toDouble()});
        } else if (line.startsWith(u"S ")) {
            auto t = std::make_unique<LetterModel::Table>();
            t->language = line.sliced(2).toLatin1();
            for (++i; i < lines.size() && lines[i] != u"E"; ++i) {
                const qsizetype space = lines[i].indexOf(u' ');
                const float cost = float(lines[i].first(space).toInt() / 2.0);
                for (const char32_t c : lines[i].sliced(space + 1).toUcs4())
                    t->singles.insert(c, cost);
            }
            if (!t->singles.isEmpty()) {
                const QList<char32_t> chars = t->singles.keys();
                const auto [least, most] = std::minmax_element(chars.begin(), chars.end());
                t->first = *least;
                t->single.assign(std::size_t(*most - *least + 1), -1.f);
                for (auto it = t->singles.cbegin(); it != t->singles.cend(); ++it)
                    t->single[std::size_t(it.key() - t->first)] = it.value();
            }
            const QByteArray language = t->language;
            models()[language] = std::make_unique<LetterModel>(std::move(t));
        }
    }
}

} // namespace

LetterModel::LetterModel(std::unique_ptr<Table> table) : m_table(std::move(table)) {
    // The script of a table of single characters is that of its commonest one (Hangul for Korean, whose
    // table holds more ideographs than syllables); of a pair table, that of most of its letters.
    if (!m_table->pairs()) {
        const auto commonest = std::min_element(m_table->singles.cbegin(), m_table->singles.cend());
        if (commonest != m_table->singles.cend()) m_script = scriptOf(commonest.key());
        return;
    }
    QHash<int, int> counts;
    for (const char32_t c : m_table->alphabet)
        ++counts[scriptOf(c)];
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most && it.key() != QChar::Script_Inherited && it.key() != QChar::Script_Common) {
            most = it.value();
            m_script = QChar::Script(it.key());
        }
}

LetterModel::~LetterModel() = default;

bool LetterModel::writesBeyondAscii() const {
    return !m_table->pairs() || std::any_of(m_table->alphabet.begin(), m_table->alphabet.end(),
                                            [](char32_t c) { return c >= 0x80; });
}

QChar::Script LetterModel::scriptOf(char32_t c) {
    const QChar::Script s = QChar::script(c);
    switch (s) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return QChar::Script_Han;
    default:
        return s;
    }
}

char32_t LetterModel::fold(char32_t c) {
    c = QChar::toLower(c);
    if (c == 0x219) return 0x15F; // ș → ş
    if (c == 0x21B) return 0x163; // ț → ţ
    if (c == 0x6CC) return 0x64A; // Persian ی → ي
    if (c == 0x6A9) return 0x643; // Persian ک → ك
    return c;
}

const LetterModel* LetterModel::of(QByteArrayView language) {
    const QMutexLocker lock(&guard());
    if (models().empty()) readAll();
    const auto it = models().find(language.toByteArray());
    return it == models().end() ? nullptr : it->second.get();
}

QList<const LetterModel*> LetterModel::ofScript(QChar::Script script) {
    const QMutexLocker lock(&guard());
    if (models().empty()) readAll();
    QList<const LetterModel*> out;
    for (const auto& [language, model] : models())
        if (model->m_script == script) out << model.get();
    return out;
}

QList<LetterModel::Share> LetterModel::sharesOf(QByteArrayView page) {
    const QMutexLocker lock(&guard());
    if (models().empty()) readAll();
    for (const auto& [name, languages] : shares())
        if (QByteArrayView(name).compare(page, Qt::CaseInsensitive) == 0) return languages;
    return {};
}

LetterModel::Weights LetterModel::weights() {
    const QMutexLocker lock(&guard());
    return currentWeights();
}

void LetterModel::setWeights(const Weights& w) {
    const QMutexLocker lock(&guard());
    const Weights& was = currentWeights();
    const bool costs = w.smoothing != was.smoothing;
    currentWeights() = w;
    if (costs)
        for (auto& [language, model] : models())
            if (model->m_table->pairs()) makeCosts(*model->m_table);
}

double LetterModel::wordCost(const char32_t* letters, qsizetype n, const QChar::Script* scripts) const {
    return weighWord(letters, n, scripts).bits;
}

LetterModel::WordWeight LetterModel::weighWord(const char32_t* letters, qsizetype n,
                                               const QChar::Script* scripts) const {
    const Table& t = *m_table;
    const Weights& w = currentWeights();
    const std::size_t size = std::size_t(t.alphabet.size() + 1);
    double cost = 0;
    std::size_t before = 0; // the letter before in the table; 0 at the start of a piece
    bool open = false;      // a piece of the word's own letters is being read
    bool foreign = false;   // a run of letters of another script is
    int runs = 0;           // of them, priced
    bool own = false;       // a letter of the language's script, or of none, is in the word
    bool ownBefore = false; // a letter of the language's own script came before in the word
    bool inside = false;    // a run of another script's characters after such a letter is being read
    const auto close = [&] {
        if (open) cost += t.cost[before * size];
        open = false;
        before = 0;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = letters[i];
        // The letter's script; a mark is of the letter it stands on.
        QChar::Script script = QChar::Script_Common;
        if (scripts) {
            script = scripts[i];
        } else {
            qsizetype of = i;
            while (of > 0 && QChar::isMark(letters[of]))
                --of;
            script = scriptOf(letters[of]);
        }
        const bool ownScript =
            script == m_script || script == QChar::Script_Common || script == QChar::Script_Inherited;
        own = own || ownScript;
        if (t.pairs()) {
            if (const int at = t.indexOf(c)) {
                cost += t.cost[before * size + std::size_t(at)];
                before = std::size_t(at);
                open = true;
                foreign = false;
                continue;
            }
        } else if (const float single = t.singleOf(c); single >= 0) {
            // A table of characters holds those of another script its language writes too (Korean
            // Hanja): each costs what it costs, and a word of them alone is one of another script. Such a
            // character after the language's own letters in a word (a hanja inside Hangul: "쇳팬亂흩랑")
            // is written by no one: the run of them costs a run of another script.
            cost += single;
            // A sign of no script of its own (the long-vowel mark of katakana, "ー") is the word's own.
            const bool ownLetter = ownScript;
            if (!ownLetter && ownBefore && !inside) {
                cost += w.foreignRun;
                ++runs;
            }
            inside = !ownLetter && ownBefore;
            ownBefore = ownBefore || ownLetter;
            foreign = false;
            continue;
        }
        close();
        // A letter the table does not hold.
        if (ownScript) {
            cost += w.unknownLetter;
            foreign = false;
            continue;
        }
        if (!foreign) {
            cost += w.foreignRun;
            ++runs;
        }
        foreign = true;
        cost += kForeignLetter;
    }
    close();
    return {cost, n > 0 && !own, runs > 0};
}

} // namespace platform
