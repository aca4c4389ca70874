#pragma once

#include "data/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class dataZQ;

// The pipeline screen's database work, without windows: the single-step and offer-status writes of a
// shown position, one page of the visual pipeline and the rows of the hire tree.
class PipelineStore {
public:
    explicit PipelineStore(dataZQ& db);

    // Writes step column's date text and medium code into the position's row, both or neither. False when
    // a statement failed (the failure has been shown) or key is 0.
    bool writeStep(int positionKey, const QString& column, const QString& date, int medium);
    // Writes the position's offer status; false when the statement failed (shown).
    bool writeOfferStatus(int positionKey, const QString& status);

    // At most count + 1 positions in title order, starting after `start` of them: the one past the page
    // tells whether the page reaches the last position. Null after a shown failure.
    RecordsetPtr page(int start, int count);

    // One company of the hire tree and the titles of its positions in title order.
    struct HireCompany {
        QString name;
        int key = 0; // the key the positions are read by: the last company row of that name
        QStringList titles;
    };
    // Every company in name order (categories included) with its positions, read with one query per
    // table. Empty after a shown failure or with no companies.
    QList<HireCompany> hireTree();

private:
    // hireTree over position rows whose company keys are not all whole numbers: titles gathered by key in
    // overall title order. The companies' names in name order, each with the key its positions go by.
    QList<HireCompany> hireTreeByTitle(const QStringList& names, const std::vector<int>& keys);

    dataZQ& m_db;
};
