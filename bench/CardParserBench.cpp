// The business-card parser on a long paste: 4,400 lines that no rule places (a letter or a notes page
// pasted by mistake), which all go to the address box below each other, and a card at the end.
// - the parse alone (CardParser::verify) beside its floor: the same text split at its line ends and the
//   lines joined again once, the least work that puts them into one address text;
// - the window's Verify (the parse and the twelve boxes filled) beside the same split and join and the
//   joined text put into a plain box of the window's address size.
// Goals: the window's Verify well under 0.1 s at 4,400 lines, and in step with the length: four times
// the lines, about four times the time (the rules' own work on each line is the rest above the floor).
//
// Usage: card_parser_bench [lines...]   (default 4400 17600; ZQ_BENCH_SIZES as well)
#include "bench/BenchSupport.h"
#include "history/CardParser.h"
#include "history/frmAutoParse.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>

using namespace bench;

namespace {

QString pastedText(int lines) {
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("Notes of the call %1, nothing to be sorted out of this line").arg(i) + crlf;
    return text + QStringLiteral("Springfield, IL 62701") + crlf + QStringLiteral("jane@acme.example");
}

QString splitAndJoin(const QString& text) {
    return text.split(QStringLiteral("\r\n")).join(QStringLiteral("\r\n"));
}

void runSize(int lines) {
    const QString text = pastedText(lines);
    std::printf("\n%d pasted lines (ms per call)\n", lines);
    std::printf("  (ms: program / floor = ratio)\n");

    CardParser parser;
    const Compared parse =
        inTurns([&] { (void)parser.verify(text); }, [&] { (void)splitAndJoin(text); }, 0, 5);
    timingRow("CardParser::verify", parse.program, parse.floor, 1e3, "ms");

    frmAutoParse window(nullptr);
    window.show();
    window.txtBizCard->setPlainText(text);
    QPlainTextEdit plain;
    plain.resize(window.txtAddress->size());
    plain.show();
    const Compared verify =
        inTurns([&] { window.cmdVerify->click(); }, [&] { plain.setPlainText(splitAndJoin(text)); }, 0, 5);
    timingRow("Verify in the window", verify.program, verify.floor, 1e3, "ms");
    const qsizetype placed = window.txtAddress->toPlainText().count(QLatin1Char('\n')) + 1;
    std::printf("  address box: %lld lines\n", static_cast<long long>(placed));
    window.done(0);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    printLoad();
    std::printf("The business-card parser on long pastes, beside splitting and joining the same lines.\n");
    for (int n : sizesFrom(argc, argv, {4400, 17600}))
        runSize(n);
    std::printf("goals: Verify in the window well under 100 ms at 4,400 lines, about 4x that at 17,600\n");
    return 0;
}
