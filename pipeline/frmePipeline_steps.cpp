// The pipeline screen's step editors: the step boxes, pickers and medium icons, each writing its step at
// once, and the offer status options.
#include "data/DateText.h"
#include "data/globalZQ.h"
#include "pipeline/PipelineStore.h"
#include "pipeline/frmePipeline.h"
#include "platform/Environment.h"
#include "records/PositionStore.h"
#include "records/ScreenHost.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {
const QDate kNoDate(1999, 12, 31);
const QString kMustSelect = QStringLiteral("Must select a position to modify progress data.");
const QString kSelectPosition =
    QStringLiteral("Please select a position to save from the company/position box.");
const char* const kMedia[7] = {"Internet", "Fax", "Phone", "Post", "Research", "Meeting", "Other"};

// The pipeline code of a medium word (1 Internet ... 7 Other), 0 for none.
int mediumCode(const QString& word) {
    for (int code = 1; code <= 7; ++code)
        if (word == QLatin1String(kMedia[code - 1])) return code;
    return 0;
}

} // namespace

void frmePipeline::connectEditors() {
    for (int i = 0; i < kSteps; ++i) {
        chkP[i]->installEventFilter(this);
        dtpProg[i]->installEventFilter(this);
        // A press into the date's text reaches the picker's own text box, not the picker.
        if (QLineEdit* text = dtpProg[i]->findChild<QLineEdit*>()) text->installEventFilter(this);
        Image1[i]->installEventFilter(this);
        connect(dtpProg[i], &QDateEdit::dateChanged, this, [this, i] { dtpProg_Change(i); });
    }
    for (QRadioButton* o : {optProg1, optProg2, optProg3})
        connect(o, &QRadioButton::clicked, this, [this, o] { optProg_Click(o); });
}

bool frmePipeline::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const int i = watched->property("index").isValid() ? watched->property("index").toInt()
                  : watched->parent()                  ? watched->parent()->property("index").toInt()
                                                       : -1;
    if (auto* box = qobject_cast<QCheckBox*>(watched); box && chkP.contains(box)) {
        // The edit decides the box's state; the box's own toggle would only undo or repeat it.
        if (type == QEvent::MouseButtonPress) {
            chkP_MouseDown(i);
            return true;
        }
        if (type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease) return true;
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space) return false;
            if (type == QEvent::KeyPress && !key->isAutoRepeat()) chkP_MouseDown(i);
            return true;
        }
        return false;
    }
    if (auto* icon = qobject_cast<QLabel*>(watched); icon && Image1.contains(icon)) {
        // A double click (press, release, double click, release) counts as a second click.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            Image1_Click(i);
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        if (i >= 0 && i < kSteps && (watched == dtpProg[i] || watched->parent() == dtpProg[i]))
            dtpProg_MouseDown(i); // the press goes on to the picker (its calendar)
    }
    return visualEvent(watched, event) || QFrame::eventFilter(watched, event);
}

bool frmePipeline::positionShown() const {
    return !txtPosition->text().isEmpty() && globalZQ::currentPositionKey != 0;
}

void frmePipeline::setStepDate(int i, const QDate& date) {
    const QSignalBlocker fromCode(dtpProg[i]);
    dtpProg[i]->setDate(date);
}

void frmePipeline::tickStep(int i) {
    chkP[i]->setChecked(true);
    paintStep(i);
}

int frmePipeline::getIndexMedium(int step) const {
    if (step < 0 || step >= kSteps) return 0;
    const QString word = Image1[step]->property("tag").toString();
    const int code = mediumCode(word);
    if (step <= 1 && code == 1) return 4;
    if (step <= 1 && code == 7) return 0;
    return code;
}

void frmePipeline::stepWrite(int i) {
    // A failure has been shown; the screen keeps what the user gave it.
    PipelineStore(globalZQ::data())
        .writeStep(globalZQ::currentPositionKey, getIndexTitle(i), DateText::shortDate(dtpProg[i]->date()),
                   getIndexMedium(i));
}

void frmePipeline::chkP_MouseDown(int i) {
    if (!positionShown()) {
        m_host.msgE(kMustSelect, 0);
        chkP[i]->setChecked(false);
        paintStep(i);
        return;
    }
    if (!chkP[i]->isChecked()) {
        tickStep(i);
        if (dtpProg[i]->date() == kNoDate) setStepDate(i, platform::today());
    } else {
        chkP[i]->setChecked(false);
        paintStep(i);
        setStepDate(i, kNoDate);
        showMedium(i, 0);
    }
    stepWrite(i);
}

void frmePipeline::dtpProg_Change(int i) {
    if (!positionShown()) {
        m_host.msgE(kMustSelect, 0);
        return;
    }
    if (!chkP[i]->isChecked()) tickStep(i);
    stepWrite(i);
}

void frmePipeline::dtpProg_MouseDown(int i) {
    setStepDate(i, platform::today());
}

void frmePipeline::Image1_Click(int i) {
    if (!positionShown()) {
        m_host.msgE(kMustSelect, 0);
        return;
    }
    const int next = getIndexMedium(i) + 1;
    if (next == 8) {
        // The icon alone goes back to none: the row keeps its medium until the step is written again.
        showMedium(i, 0);
        return;
    }
    showMedium(i, next);
    if (!chkP[i]->isChecked()) tickStep(i);
    if (dtpProg[i]->date() == kNoDate) setStepDate(i, platform::today());
    stepWrite(i);
}

void frmePipeline::optProg_Click(QRadioButton* option) {
    if (!positionShown()) {
        m_host.msgE(kSelectPosition, 0);
        clearOfferStatus();
        return;
    }
    PipelineStore(globalZQ::data()).writeOfferStatus(globalZQ::currentPositionKey, option->text());
}

QString frmePipeline::offerStatus() const {
    for (QRadioButton* o : {optProg1, optProg2, optProg3})
        if (o->isChecked()) return o->text();
    return QString();
}

QList<PipelineStep> frmePipeline::pipelineSteps() const {
    QList<PipelineStep> steps;
    for (int i = 0; i < kSteps; ++i) {
        // The picture number, whatever the step: the research steps store Internet as 1 and Other as 7 here.
        const int code = mediumCode(Image1[i]->property("tag").toString());
        const QDate date = dtpProg[i]->date();
        // A date before the no-date value is stored as not done.
        steps << (date >= kNoDate ? PipelineStep{DateText::shortDate(date), code}
                                  : PipelineStep{DateText::kNoDate, 0});
    }
    return steps;
}
