#pragma once

#include <QList>
#include <QString>
#include <memory>

// A Position row as a plain record, with the property names of its interface. There is no property for
// ResponseMedium. Nothing in the program creates one; loadPos, addPos and updatePos do nothing (the record
// never receives the column list an insert would need).
class XPosition {
public:
    int Pkey = 0;
    QString Title;
    QString EntryDate;
    QString Responsibilities;
    QString Qualifications;
    QString Keyword;
    QString Notes;
    QString Benefits;
    QString Location;
    QString CompanyResearch;
    int CompanyResearchMedium = 0;
    QString PositionResearch;
    QString InfoContact;
    QString InfoFollow;
    QString PrepareCover;
    QString PrepareResume;
    QString SentResume;
    QString Response;
    QString Interview;
    QString FollowUp;
    QString Hired;
    QString PersonalRanking;
    QString OfferStatus;
    QString Source;
    std::shared_ptr<QList<int>> ContactList; // the reference it was given
    int CompanyKey = 0;
    QString Expires;
    int PositionResearchMedium = 0;
    int InfoContactMedium = 0;
    int InfoFollowMedium = 0;
    int PrepareCoverMedium = 0;
    int PrepareResumeMedium = 0;
    int SentResumeMedium = 0;
    int InterviewMedium = 0;
    int FollowUpMedium = 0;
    int HiredMedium = 0;

    void loadPos() {}
    void addPos() {}
    void updatePos() {}
};
