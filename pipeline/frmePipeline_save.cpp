// The pipeline screen's save and refresh.
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/PositionStore.h"
#include "records/ScreenHost.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>

void frmePipeline::updatePipeline() {
    using namespace globalZQ;
    if (txtPosition->text().isEmpty()) {
        m_host.msgE(QStringLiteral("Please select a position to save from the company/position box."), 0);
        return;
    }
    if (opLogging) operationLog().AddLog(QStringLiteral("Update Pipeline"));
    // The step boxes are not read: a step is saved as done exactly when its picker shows a later date
    // than the no-date value.
    if (!m_host.upPosx(pipelineSteps(), offerStatus())) return;
    m_host.savedSbar();
    // The saved position's next step, as choosing the position again shows it.
    txtNext->setText(stepName());
}

void frmePipeline::refreshPipeline() {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("Refresh Pipeline"));
    pipelineReload = true;
    QProgressBar* progress = m_host.progressBar();
    companyCount = globalZQ::data().getCount(QStringLiteral("Company"), true, QString(), 0, QString());
    progress->setRange(0, companyCount);
    progress->setValue(0);
    progress->show();
    m_host.loadPipelineFrame();
    progress->hide();
    Twips::place(frmeVisualStat, Twips::twips(frmeVisualStat->x()), 4440,
                 Twips::twips(frmeVisualStat->width()), 2895);
    // The page that begins at the remembered start, captioned with its own end, so the next-page click
    // moves on from it.
    displayVisual(visualStart, visualStart + visualPageSize);
    txtCCompany->clear();
    txtPosition->clear();
}
