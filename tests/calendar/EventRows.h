#pragma once

#include <QString>
#include <QVariantList>

class dataZQ;

// The rows of Event or EventRecovery that match the condition, each as every column but the key in
// stored order joined by "|", joined by " + ".
QString eventRows(dataZQ& db, const QString& table, const QString& where, const QVariantList& params = {});
