#pragma once

class Connection;

namespace bench {

// Fills a blank database with `companies` companies and their records in the proportions of a busy job
// search: per company one address, three contacts (each with an address of its own and three history
// entries), two positions, two events and a questionnaire answer row; one answer row per position; one
// document per twenty companies (at least eight), one target per ten companies (at least five), twenty
// questions and forty self-profile entries. Contacts link to other contacts (also ones inserted later)
// and to documents; positions link to contacts of their company.
//
// Texts carry what a backup must keep: "&", "<", ">", double quotes, apostrophes, line breaks, tabs and
// letters beyond ASCII. Nulls appear where the program itself leaves them: number columns, a contact's
// last-contact and entry dates. The same seed gives the same database. Runs in one transaction.
void fillDatabase(Connection& db, int companies, unsigned seed = 1);

} // namespace bench
