#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The address-book cards of the PIM benchmarks: card i of a generated folder (40% vCard 3.0, 40% 2.1 with
// quoted-printable names and 4 KB base64 photos, 20% 4.0), and the two-core set-up the goals are set for.
namespace bench {

QByteArray cardNumber(int i);
// Writes cards 0 to cards - 1 into `files` files of the folder, card i into file i % files; the paths, or
// none after printing why it failed. *bytes gets their size.
QStringList writeCards(const QString& folder, int cards, int files, qint64* bytes);
// Keeps the process on two of the processors it may use; returns how many.
int keepToTwoCores();

} // namespace bench
