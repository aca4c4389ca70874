// Every caption of the main window's screens and of the tool windows shows its whole text at the
// default font: a single line fits the control's width, a wrapped or multi-line label its height.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "shell/ImageButton.h"
#include "shell/TabStrip.h"
#include "shell/VerticalLabel.h"
#include "shell/frmAbout.h"
#include "shell/frmData.h"
#include "shell/frmEULA.h"
#include "shell/frmHelpBox.h"
#include "shell/frmLaunchGuide.h"
#include "shell/frmOptions.h"
#include "shell/frmPreferences.h"
#include "shell/frmSplash.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The text a control shows, without its mnemonic marks.
QString shownText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString describe(const QWidget* w, const QString& text, int need, int have) {
    return QStringLiteral("%1 \"%2\": needs %3, has %4")
        .arg(w->objectName(), text.left(40))
        .arg(need)
        .arg(have);
}

// A label's cut: its text wider than its contents on one line, or taller than them when it wraps or
// holds line breaks.
QString labelCut(const QLabel* l) {
    const QString text = l->text();
    if (text.isEmpty() || !l->pixmap().isNull() || Qt::mightBeRichText(text)) return {};
    const QRect box = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm = l->fontMetrics();
    const QString shown = l->buddy() ? shownText(text) : text; // "&" marks a mnemonic only with a buddy
    if (qobject_cast<const VerticalLabel*>(l)) {               // its line runs up the label's height
        const int need = fm.horizontalAdvance(shown);
        return need > box.height() ? describe(l, shown, need, box.height()) : QString();
    }
    if (!l->wordWrap() && !shown.contains(QLatin1Char('\n'))) {
        const int need = fm.horizontalAdvance(shown);
        if (need > box.width()) return describe(l, shown, need, box.width());
        if (fm.height() > box.height() + 2) return describe(l, shown, fm.height(), box.height());
        return {};
    }
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = fm.boundingRect(QRect(0, 0, box.width(), 100000), flags, shown);
    if (needed.height() > box.height()) return describe(l, shown, needed.height(), box.height());
    if (needed.width() > box.width()) return describe(l, shown, needed.width(), box.width());
    return {};
}

// A button's, check box's or option button's cut: its text wider than the room its style leaves for it.
QString buttonCut(QAbstractButton* b) {
    const QString shown = shownText(b->text());
    if (shown.isEmpty()) return {};
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b)) element = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(b)) element = QStyle::SE_RadioButtonContents;
    const QRect room = b->style()->subElementRect(element, &opt, b);
    int need = b->fontMetrics().horizontalAdvance(shown);
    if (element == QStyle::SE_PushButtonContents && !b->icon().isNull()) need += b->iconSize().width() + 4;
    if (need > room.width()) return describe(b, shown, need, room.width());
    return {};
}

// Every cut caption among the controls of root that the user sees.
QStringList cutCaptions(QWidget* root) {
    QStringList cuts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->width() <= 0) continue;
        QString cut;
        if (auto* l = qobject_cast<QLabel*>(w))
            cut = labelCut(l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w);
                 b && (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                       qobject_cast<QRadioButton*>(w)))
            cut = buttonCut(b);
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.subControls = QStyle::SC_GroupBoxLabel;
            const QRect room =
                g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            const int need = g->fontMetrics().horizontalAdvance(shownText(g->title()));
            if (room.right() > g->width() || need > room.width())
                cut = describe(g, g->title(), need, g->width());
        } else if (auto* i = qobject_cast<ImageButton*>(w)) {
            const QString drawn = i->drawnCaption();
            if (!drawn.isEmpty() && drawn != i->caption())
                cut = describe(i, i->caption(), i->fontMetrics().horizontalAdvance(i->caption()), i->width());
        }
        if (!cut.isEmpty()) cuts << root->objectName() + QLatin1Char('/') + cut;
    }
    return cuts;
}

void expectWhole(QWidget* window) {
    window->show();
    QTest::qWait(20);
    const QStringList cuts = cutCaptions(window);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
}
} // namespace

TEST(Captions, EveryScreenOfTheMainWindowShowsItsCaptionsWhole) {
    TestEnvironment env;
    FakePlatform fake;
    installPictures(env.programFolder());
    fillSampleDatabase(env.openDatabase());
    frmData window;
    ASSERT_TRUE(startMainWindow(window));
    window.show();
    // A company with positions, contacts and documents, so that every screen shows its controls.
    window.cmbSelection->setCurrentIndex(
        window.cmbSelection->findText(QStringLiteral("Brightwater Systems")));
    window.cmbSelection_Click();
    for (const char* tab : {"Company", "Position", "Contact", "Document", "Pipeline"}) {
        window.TabStrip1->selectKey(QString::fromLatin1(tab));
        window.TabStrip1_Click();
        QTest::qWait(20);
        const QStringList cuts = cutCaptions(&window);
        EXPECT_TRUE(cuts.isEmpty()) << tab << ":\n" << cuts.join(QLatin1Char('\n')).toStdString();
    }
    // The pipeline's next-step box shows the longest of its texts whole.
    QLineEdit* next = window.pipelineScreen()->txtNext;
    next->setText(QStringLiteral("Find Informational Contact at Company"));
    // The room of a framed line: its width less the frame and the line's own margin of 2 on each side.
    const int frameWidth = next->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, next);
    EXPECT_LE(next->fontMetrics().horizontalAdvance(next->text()), next->width() - 2 * frameWidth - 4);
    window.close();
}

TEST(Captions, EveryToolWindowShowsItsCaptionsWhole) {
    TestEnvironment env;
    FakePlatform fake;
    installPictures(env.programFolder());
    installHelpSet(env.programFolder());
    installResource(env, QStringLiteral("eula.dat"));
    env.openDatabase();
    {
        frmOptions options;
        expectWhole(&options);
        options.close();
    }
    frmPreferences maintenance;
    expectWhole(&maintenance);
    frmHelpBox help;
    expectWhole(&help);
    frmAbout about;
    expectWhole(&about);
    frmLaunchGuide guide;
    expectWhole(&guide);
    frmEULA eula;
    expectWhole(&eula);
    frmSplash splash;
    expectWhole(&splash);
    splash.Timer1->stop();
}
