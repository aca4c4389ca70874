#pragma once

#include "data/DateText.h"

#include <QDate>
#include <QString>
#include <QVariant>

// One target company of the career plan (a row of Target) in memory. A plain record with the property
// names the screens use; seven differ from their columns: TargetName (Name), indb (InDB), ContactCount
// (Contacts), PositionCount (Positions), BizType (Type), BizUnits (BusinessUnits), PubPriv (Public).
// Each executive slot holds one executive as a single text, exactly as it was set.
class Target {
public:
    QString TargetName;
    int TargetKey = 0; // the target's place 1..N in the saved list
    QString indb;
    QString Contacted;
    int ContactCount = 0;
    int PositionCount = 0;
    QString Flags; // 4 flags "0"/"1"
    QString Business;
    QString Industry;
    QString Sector;
    QString BizType;
    QString Employees;
    QString Sales;
    QString ExecCEO; // executive slot 1
    QString Exec1;   // slots 2 to 5
    QString Exec2;
    QString Exec3;
    QString Exec4;
    QString BizUnits;
    QString PubPriv;
    QString TargetURL;
    int Rank = 0;
    QString ProfileRank;
    int CompanyKey = 0;
    QDate EntryDate = DateText::kZeroDate;

    // Stores text in the executive slot 1 (ExecCEO) to 5 (Exec4); any other slot changes nothing.
    void AddExec(const QString& text, int slot);

    // Operations of the record's interface that do nothing: the targets window keeps and writes its
    // targets itself, and the executive texts are never taken apart.
    QVariant LoadTarget() { return {}; }
    void Update() {}
    void Delete() {}
    void Add() {}
    void DelExec() {}
    QString retEName(const QString&, const QVariant& = {}) const { return {}; }
    QString retETitle(const QString&, const QVariant& = {}) const { return {}; }
    QString retEinDB(const QString&, const QVariant& = {}) const { return {}; }
    QString retExecName(const QString&) const { return {}; }
    QString retExecTitle(const QString&) const { return {}; }
    QString retExecInDB(const QString&) const { return {}; }
    void setExec4Title(const QString&) {} // a set-only property whose value is discarded
};
