#include "records/frmePosition.h"

#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"
#include "shell/VerticalLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace FormBuilder;

frmePosition::frmePosition(ScreenHost& host) : m_host(host) {
    setObjectName(QStringLiteral("frmePosition"));

    caption(this, "Label1", QStringLiteral("Position"), QRect(12, 12, 60, 26));
    cmbPosSelection =
        comboBox(this, "cmbPosSelection", QRect(76, 12, 136, 26), QStringLiteral("Position Selection Box"));
    caption(this, "Label2", QStringLiteral("Title"), QRect(12, 46, 60, 26));
    txtPosTitle = textBox(this, "txtPosTitle", QRect(76, 46, 136, 26),
                          QStringLiteral("Position Title - Enter Position title here"));

    // Profile-match chart: company rank to the right, position rank upwards.
    const QString chartTip = QStringLiteral("Position/Company Profile - Matching your preferences");
    imgPositionBackdrop = picture(this, "imgPositionBackdrop", QStringLiteral("matchchart"),
                                  Twips::rect(3480, 240, 1095, 1005), chartTip);
    shpJPtr = shape(this, "shpJPtr", Twips::rect(3600, 960, 135, 75), QStringLiteral("rgb(120, 0, 0)"),
                    QStringLiteral("rgb(220, 30, 30)"));
    txtLabel1 = new VerticalLabel(QStringLiteral("Position"), this);
    txtLabel1->setObjectName(QStringLiteral("txtLabel1"));
    txtLabel1->setGeometry(QRect(Twips::px(3480) - 16, Twips::px(240), 14, Twips::px(1005)));
    txtLabel2 = caption(this, "txtLabel2", QStringLiteral("Company"),
                        QRect(Twips::px(3480), Twips::px(1245) + 1, Twips::px(1095), 14));
    txtLabel2->setAlignment(Qt::AlignCenter);
    QFont small = txtLabel2->font();
    small.setPointSizeF(7.5);
    txtLabel1->setFont(small);
    txtLabel2->setFont(small);
    QLabel* profile = caption(this, "Label9", QStringLiteral("PROFILE"), QRect(312, 16, 56, 18));
    QFont bold = profile->font();
    bold.setBold(true);
    profile->setFont(bold);
    cmdJProfile1 = imageButton(this, "cmdJProfile1", QStringLiteral("chart"), QStringLiteral("Profile"),
                               QRect(312, 40, 44, 40), QStringLiteral("Set/Define Position Profile"), true);

    // Assigned contacts.
    caption(this, "Label3", QStringLiteral("Contact List"), QRect(376, 12, 120, 18));
    tvwContacts = tree(this, "tvwContacts", QRect(376, 32, 232, 160),
                       QStringLiteral("Contacts assigned to this position"));
    cmbAssignContact = comboBox(this, "cmbAssignContact", QRect(376, 198, 156, 26));
    cmdAssign1 = imageButton(this, "cmdAssign1", QStringLiteral("assigncontact"), QStringLiteral("+"),
                             QRect(536, 196, 34, 30), QStringLiteral("Assign Contact to Position"), true);
    cmdRemoveContactAssign1 = imageButton(
        this, "cmdRemoveContactAssign1", QStringLiteral("deassigncontact"), QStringLiteral("\u2212"),
        QRect(574, 196, 34, 30), QStringLiteral("Remove assignment of a contact from this position"), true);

    // Texts of the position.
    caption(this, "Label4", QStringLiteral("Keywords"), QRect(12, 104, 72, 26));
    txtKeyword = textBox(this, "txtKeyword", QRect(88, 104, 272, 26),
                         QStringLiteral("Keywords associated with the position"));
    caption(this, "Label5", QStringLiteral("Location"), QRect(12, 134, 72, 26));
    txtLocation = textBox(this, "txtLocation", QRect(88, 134, 272, 26),
                          QStringLiteral("Where you would be positioned if you received the job"));
    caption(this, "Label6", QStringLiteral("Source"), QRect(12, 164, 72, 26));
    txtSource = textBox(this, "txtSource", QRect(88, 164, 272, 26),
                        QStringLiteral("Where you received the information for the position"));
    caption(this, "Label7", QStringLiteral("Benefits"), QRect(12, 194, 72, 26));
    txtBenefits = textBox(this, "txtBenefits", QRect(88, 194, 272, 26), QStringLiteral("Benefits offered"));

    const QString expiresTip =
        QStringLiteral("Expiration date for the position - can be preset based on entry date.");
    caption(this, "Label8", QStringLiteral("Expires"), QRect(12, 234, 72, 26));
    chkExpires = checkBox(this, "chkExpires", QString(), QRect(88, 234, 20, 26), expiresTip);
    dtpExpires = datePicker(this, "dtpExpires", QRect(108, 234, 110, 26), expiresTip);
    connect(chkExpires, &QCheckBox::toggled, dtpExpires, &QWidget::setEnabled);
    QLabel* progress = caption(this, "Label10", QStringLiteral("Progress"), QRect(376, 234, 64, 26),
                               QStringLiteral("Progress Bar correlating wth Pipeline"));
    progress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shpProgress =
        shape(this, "shpProgress", QRect(446, 238, Twips::px(1215), 18), QStringLiteral("palette(dark)"));

    caption(this, "Label11", QStringLiteral("Responsibilities"), QRect(12, 268, 160, 18));
    txtResponsibilities = textArea(this, "txtResponsibilities", QRect(12, 288, 294, 100),
                                   QStringLiteral("Responsibilities for the position"));
    caption(this, "Label12", QStringLiteral("Qualifications"), QRect(314, 268, 160, 18));
    txtQualifications = textArea(this, "txtQualifications", QRect(314, 288, 294, 100));
    caption(this, "Label13", QStringLiteral("Notes"), QRect(12, 396, 160, 18));
    txtPosNotes = textArea(this, "txtPosNotes", QRect(12, 416, 390, 72),
                           QStringLiteral("General notes regarding the position"));

    cmdUpdatePos1 = imageButton(this, "cmdUpdatePos1", QStringLiteral("save"), QStringLiteral("Update"),
                                QRect(412, 448, 96, 40), QStringLiteral("Save/Update Position in Database"));
    cmdRemovePos1 = imageButton(this, "cmdRemovePos1", QStringLiteral("delete"), QStringLiteral("Delete"),
                                QRect(512, 448, 96, 40), QStringLiteral("Delete Position from Database"));
    clearPositionForm();
    resetProgress();
    connect(cmbPosSelection, &QComboBox::activated, this, [this](int) { cmbPosSelection_Click(); });
}

void frmePosition::loadPositionNames() {
    cmbPosSelection->clear();
    if (globalZQ::currentCompany.isEmpty()) return;
    fillSelector(cmbPosSelection,
                 globalZQ::data().getPositionNames(globalZQ::currentCompany).value_or(QStringList()));
}

void frmePosition::cmbPosSelection_Click() {
    using namespace globalZQ;
    const QString text = cmbPosSelection->currentText();
    currentPositionTitle = text;
    if (text != RecordValues::kNew && !text.isEmpty()) {
        if (RecordsetPtr row = globalZQ::data().getPosition(currentCompany, text); row && !row->eof())
            fillPosForm(*row);
    } else {
        clearPositionForm();
        m_host.clearPipeBoxes();
        cmbPosSelection->setEditText(RecordValues::kNew);
        txtPosTitle->setFocus();
        currentPositionKey = 0;
    }
    computeJptr();
}

void frmePosition::showCompany() {
    cmbAssignContact->clear();
    if (const std::optional<QStringList> names = globalZQ::data().getContactNames(globalZQ::currentCompany))
        cmbAssignContact->addItems(*names);
    cmbAssignContact->setCurrentIndex(-1);
    m_host.showSelectedCompany(globalZQ::currentCompany);
    computeJptr();
    resetProgress();
}

void frmePosition::computeJptr() {
    dataZQ& db = globalZQ::data();
    placeMarker(db.getProfileRank(0, globalZQ::currentCompanyKey), db.getProfileCount(0),
                db.getProfileRank(1, globalZQ::currentPositionKey), db.getProfileCount(1));
}

void frmePosition::clearPositionForm() {
    for (QLineEdit* box : {txtPosTitle, txtKeyword, txtBenefits, txtSource, txtLocation})
        box->clear();
    for (QPlainTextEdit* box : {txtResponsibilities, txtQualifications, txtPosNotes})
        box->clear();
    tvwContacts->clearNodes();
    dtpExpires->setDate(QDate::currentDate().addDays(30));
    chkExpires->setChecked(true);
}

void frmePosition::resetProgress() {
    shpProgress->setGeometry(
        QRect(shpProgress->x(), shpProgress->y(), Twips::px(1215), shpProgress->height()));
    shpProgress->setStyleSheet(
        QStringLiteral("QFrame#shpProgress { border: 1px solid palette(dark); background: transparent; }"));
}

void frmePosition::placeMarker(int companyRank, int companyCount, int positionRank, int positionCount) {
    const double c = companyRank < 0 ? 0 : companyRank;
    const double p = positionRank < 0 ? 0 : positionRank;
    const float left = companyCount > 0 ? float(3600 + c * (840.0 / companyCount)) : 3600.0f;
    const float top = positionCount > 0 ? float(960 - p * (720.0 / positionCount)) : 960.0f;
    shpJPtr->move(Twips::px(qRound(left)), Twips::px(qRound(top)));
}

void frmePosition::fillPosForm(const Recordset& row) {
    if (globalZQ::opLogging)
        globalZQ::operationLog().AddLog(QStringLiteral("frmData - fillPosForm (Position)"));
    globalZQ::currentPositionKey = row.nzInt(QStringLiteral("PositionKey"));
    txtPosTitle->setText(row.nzText(QStringLiteral("Title")));
    txtKeyword->setText(row.nzText(QStringLiteral("Keyword")));
    txtResponsibilities->setPlainText(row.nzText(QStringLiteral("Responsibilities")));
    txtQualifications->setPlainText(row.nzText(QStringLiteral("Qualifications")));
    txtPosNotes->setPlainText(row.nzText(QStringLiteral("Notes")));
    txtBenefits->setText(row.nzText(QStringLiteral("Benefits")));
    txtSource->setText(row.nzText(QStringLiteral("Source")));
    txtLocation->setText(row.nzText(QStringLiteral("Location")));

    const int furthest = frmePipeline::furthestStep(row);
    shpProgress->setFixedWidth(Twips::px(int(float(furthest * 1215.0 / 11.0))));
    shpProgress->setStyleSheet(QStringLiteral(
        "QFrame#shpProgress { border: 1px solid palette(dark); background: rgb(48, 112, 184); }"));

    const QDate expires = DateText::parseDate(row.nzText(QStringLiteral("Expires")));
    const bool noExpiry = !expires.isValid() || expires == QDate(1999, 12, 31);
    chkExpires->setChecked(!noExpiry);
    if (!noExpiry) dtpExpires->setDate(expires);
    cmbPosSelection->setEditText(globalZQ::sqlQuote(txtPosTitle->text()));
}
