/*
 * Builds vCard text from nothing but a card's number, so the same number gives the same bytes in
 * every run. writeCards deals the numbers out to files and gets each text from cardNumber, which
 * hands the number to the builder of one vCard version. Each builder works in syntax that a reader
 * must undo, such as folded lines, escapes or encoded text. Independently of the cards,
 * keepToTwoCores narrows the processors the calling thread may use.
 */
#include "bench/VCardCards.h"

#include <QFile>
#include <cstdio>
#include <sched.h>

namespace bench {
namespace {

QByteArray num(int n) {
    return QByteArray::number(n);
}

QByteArray photoLines(int seed) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray lines;
    unsigned state = unsigned(seed) * 2654435761u + 1;
    for (int line = 0; line < 54; ++line) { // 54 lines of 76 characters: about 4 KB
        // The leading space makes each line a folded continuation of card21's PHOTO line. The 54 *
        // 76 = 4,104 characters are a multiple of four, so the base64 needs no padding.
        lines += ' ';
        for (int i = 0; i < 76; ++i) {
            // Unsigned arithmetic wraps at 32 bits, so a seed always gives the same sequence. The
            // index uses bits 16 to 21 because the low bits of such a generator repeat after short
            // periods.
            state = state * 1103515245u + 12345u;
            lines += alphabet[(state >> 16) & 63];
        }
        lines += "\r\n";
    }
    return lines;
}

// Card 505 gets company 5 and phone numbers ending in 1505; the endings stay within 1000 to 9999,
// so they have four digits. NOTE is folded inside a word: only dropping the line end and exactly
// one space gives "the" back.
QByteArray card30(int i) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Example Corp.//Address Book 14.0//EN\r\n"
           "N:Lastname" +
           num(i) + ";Firstname;;;\r\nFN:Firstname Lastname" + num(i) +
           "\r\n"
           "ORG:Company " +
           num(i % 500) +
           "\\, Inc.;Sales\r\nTITLE:Account Manager\r\n"
           "item1.EMAIL;type=INTERNET;type=pref:first" +
           num(i) +
           "@company.example\r\n"
           "EMAIL;type=INTERNET;type=HOME:f" +
           num(i) +
           "@home.example\r\n"
           "TEL;type=WORK;type=VOICE:(555) 010-" +
           num(1000 + i % 9000) +
           "\r\n"
           "TEL;type=CELL;type=VOICE;type=pref:(555) 020-" +
           num(1000 + i % 9000) +
           "\r\n"
           "item2.ADR;type=WORK:;;" +
           num(i) +
           " Main Street\\nSuite 4;Springfield;IL;62701;USA\r\n"
           "item2.X-ABADR:us\r\nitem3.URL:http\\://company" +
           num(i % 500) +
           ".example\r\n"
           "item3.X-ABLabel:_$!<Work>!$_\r\n"
           "NOTE:Met at the regional career fair; asked to follow up in spring about the opening in th\r\n"
           " e analytics team.\r\nX-ABUID:" +
           num(i) + "-ABCD\r\nEND:VCARD\r\n";
}

// A trailing "=" is a quoted-printable soft break: FN and LABEL go on in the next line although it
// has no leading space. The empty line after the photo ends its base64 data.
QByteArray card21(int i) {
    return "BEGIN:VCARD\r\nVERSION:2.1\r\n"
           "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=96zt=C3=BCrk" +
           num(i) +
           ";Ay=C5=9Fe;;;\r\n"
           "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ay=C5=9Fe =C3=96zt=C3=BC=\r\nrk" +
           num(i) +
           "\r\n"
           "ORG:Harrow Logistics;Planning\r\nTEL;WORK;VOICE:(312) 555-0142\r\nTEL;HOME;VOICE:(708) "
           "555-0123\r\n"
           "TEL;CELL;PREF:+905551234567\r\nTEL;WORK;FAX:(312) 555-0143\r\n"
           "ADR;WORK;PREF:;Suite 400;200 West Lake Street;Chicago;IL;60606;United States of America\r\n"
           "LABEL;WORK;PREF;ENCODING=QUOTED-PRINTABLE:200 West Lake Street=0D=0ASuite 400=0D=0A=\r\n"
           "Chicago, IL 60606=0D=0AUnited States of America\r\n"
           "EMAIL;PREF;INTERNET:user" +
           num(i) +
           "@harrow.example\r\n"
           "PHOTO;TYPE=JPEG;ENCODING=BASE64:\r\n" +
           photoLines(i) + "\r\nEND:VCARD\r\n";
}

// The quoted LABEL holds commas and the tel: values hold a colon of their own, so a reader must
// respect quotes and split at the first colon outside them.
QByteArray card40(int i) {
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Priya Raman" + num(i) + "\r\nN:Raman" + num(i) +
           ";Priya;;;\r\n"
           "ORG:Kestrel Systems\r\nTEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-555-555-0190\r\n"
           "TEL;VALUE=uri;TYPE=cell:tel:+1-555-555-0192\r\nEMAIL;TYPE=work;PREF=1:p" +
           num(i) +
           "@kestrel.example\r\n"
           "ADR;TYPE=work;LABEL=\"400 Harbor Blvd\\nSeattle, WA 98101\\nUSA\":;;400 Harb\r\n"
           " or Blvd;Seattle;WA;98101;USA\r\nEND:VCARD\r\n";
}

} // namespace

QByteArray cardNumber(int i) {
    switch (i % 5) {
    case 0:
    case 1:
        return card30(i);
    case 2:
    case 3:
        return card21(i);
    default:
        return card40(i);
    }
}

QStringList writeCards(const QString& folder, int cards, int files, qint64* bytes) {
    QStringList paths;
    *bytes = 0;
    for (int f = 0; f < files; ++f) {
        QByteArray content;
        for (int i = f; i < cards; i += files)
            content += cardNumber(i);
        const QString path = folder + QStringLiteral("/contacts-%1.vcf").arg(f, 2, 10, QLatin1Char('0'));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            // Files written before the failure stay in the folder, and *bytes keeps their total.
            return {};
        }
        paths.append(path);
        *bytes += content.size();
    }
    return paths;
}

// Keeps the process on two of the processors it may use (the goal is set for two cores); returns how many.
int keepToTwoCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    cpu_set_t two;
    CPU_ZERO(&two);
    int n = 0;
    // Takes the lowest-numbered processors allowed: of 3, 5 and 6 it picks 3 and 5. With a single
    // one allowed, n ends at 1.
    for (int c = 0; c < CPU_SETSIZE && n < 2; ++c) {
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &two);
            ++n;
        }
    }
    // If the change is refused the old mask still applies, so the result is the count of all
    // allowed processors, which may be above two.
    return sched_setaffinity(0, sizeof two, &two) == 0 ? n : CPU_COUNT(&allowed);
}

} // namespace bench
