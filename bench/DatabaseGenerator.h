#pragma once

#include <QString>

class Connection;
class dataZQ;

namespace bench {

// How many rows hang off each company.
struct Proportions {
    int contactsPerCompany = 3;
    int historyPerContact = 3;
};

// Fills a blank database with `companies` companies and their records in the proportions of a busy job
// search: per company one address, three contacts (each with an address of its own and three history
// entries; other proportions as given), two positions, two events and a questionnaire answer row; one answer
// row per position; one document per twenty companies (at least eight), one target per ten companies (at
// least five), twenty questions and forty self-profile entries. Contacts link to other contacts (also ones
// inserted later) and to documents; positions link to contacts of their company.
//
// Texts carry what a backup must keep: "&", "<", ">", double quotes, apostrophes, line breaks, tabs and
// letters beyond ASCII. Nulls appear where the program itself leaves them: number columns, a contact's
// last-contact and entry dates. The same seed gives the same database. Runs in one transaction.
void fillDatabase(Connection& db, int companies, unsigned seed = 1, const Proportions& shape = {});
// The same campaign written the way the program writes: every statement through the gateway's execQuery
// and each new key read back with getLastKeyInTable, in one transaction.
void fillThroughGateway(dataZQ& db, int companies, unsigned seed = 1, const Proportions& shape = {});

// Fills the blank database at dbPath with a generated campaign (fillDatabase with seed and shape) and
// builds the indexes the program adds on opening. With ZQ_BENCH_DATA naming a folder, the filled file is
// kept there and later runs of any bench copy it instead of generating it again (a large size takes
// minutes). False when it failed (printed).
bool fillCampaign(const QString& dbPath, int companies, unsigned seed, const Proportions& shape = {});

} // namespace bench
