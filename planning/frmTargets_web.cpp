/*
 * Fills the target form from company data fetched over the network by company name. The click
 * handler starts an asynchronous GET and returns; the body gathers in m_replyBody as it arrives,
 * and the finished signal leads to webFillFinished, which judges the reply, fills the form and
 * emits webFillDone. A click that ends before the request is sent emits no webFillDone.
 */
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "planning/frmTargets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTreeWidget>

void frmTargets::cmdWebFill_Click() {
    // One transfer at a time: the button is off while one runs.
    if (m_reply) return;
    const QString company = txtCompany->text();
    if (company.trimmed().isEmpty()) return;
    const std::variant<QUrl, QString> address = CompanyData::requestUrl(
        globalZQ::data().getStatusValue(SettingNames::CompanyDataServer, true), company);
    if (const QString* refused = std::get_if<QString>(&address)) {
        msgE(*refused);
        return;
    }
    if (!m_net) m_net = new QNetworkAccessManager(this);
    QNetworkRequest request(std::get<QUrl>(address));
    request.setTransferTimeout(m_transferTimeoutMs);
    // A redirect may only keep the scheme or go from http to https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_replyBody.clear();
    m_replyTooLarge = false;
    m_reply = m_net->get(request);
    cmdWebFill->setEnabled(false);
    // abort() emits finished, so webFillFinished may already have set m_reply to null when it
    // returns: nothing after it here may use m_reply.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        m_replyBody += m_reply->readAll();
        if (m_replyBody.size() > CompanyData::kMaxReplyBytes) {
            m_replyTooLarge = true;
            m_reply->abort();
        }
    });
    // The name is captured by value, so a failure message names the company asked for even if
    // txtCompany is edited meanwhile.
    connect(m_reply, &QNetworkReply::finished, this, [this, company] { webFillFinished(company); });
}

void frmTargets::webFillFinished(const QString& company) {
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Deleted later, not at once, because this runs inside a signal of the reply itself.
    reply->deleteLater();
    cmdWebFill->setEnabled(true);

    QString reason;
    std::optional<CompanyData> data;
    // Tested before error(), since the abort for size also sets an error, whose text would only
    // speak of a cancelled operation.
    if (m_replyTooLarge) {
        reason = CompanyData::kNotCompanyData;
    } else if (reply->error() != QNetworkReply::NoError) {
        reason = reply->errorString();
    } else if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        reason = CompanyData::kNotCompanyData;
    } else {
        // Takes what no readyRead has delivered, so the size is checked again; a body of exactly
        // kMaxReplyBytes still passes.
        m_replyBody += reply->readAll();
        data =
            m_replyBody.size() > CompanyData::kMaxReplyBytes ? std::nullopt : CompanyData::read(m_replyBody);
        if (!data) reason = CompanyData::kNotCompanyData;
    }
    m_replyBody.clear();
    if (!data) {
        msgE(QStringLiteral("No company data could be loaded for ") + company + QStringLiteral(".\r\n") +
             reason);
        emit webFillDone(false);
        return;
    }
    companyDataDoc = *data;
    fillFromCompanyData(*data);
    updateTarget();
    emit webFillDone(true);
}

void frmTargets::fillFromCompanyData(const CompanyData& data) {
    const auto fill = [](QLineEdit* box, const QString& text) {
        if (!text.isEmpty()) box->setText(text);
    };
    // Index -1 drops the old selection first, so the box does not keep a list item's index beside
    // a different text.
    const auto choose = [](QComboBox* box, const QString& text) {
        if (text.isEmpty()) return;
        box->setCurrentIndex(-1);
        box->setEditText(text);
    };
    fill(txtBusiness, data.business);
    choose(cmbIndustry, data.industry);
    choose(cmbSector, data.sector);
    choose(cmbType, data.type);
    fill(txtEmployees, data.employees);
    fill(txtSales, data.sales);
    fill(txtTargetURL, data.url);
    // Any other answer, an empty one included, leaves the check box as it was.
    if (data.publicCompany.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
        chkPublic->setChecked(true);
    if (data.publicCompany.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        chkPublic->setChecked(false);
    if (!data.executives.isEmpty()) {
        lvwExecs->clear();
        for (const QString& executive : data.executives)
            addExecutive(executive);
    }
    if (!data.units.isEmpty()) {
        lvwUnits->clear();
        for (const QString& unit : data.units) {
            auto* row = new QTreeWidgetItem(lvwUnits, {unit});
            row->setFlags(row->flags() | Qt::ItemIsEditable);
        }
    }
}
