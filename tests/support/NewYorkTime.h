#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// The machine's zone for a test: New York, five hours behind UTC in winter and four in summer (in 2004
// summer time ran from 4 April, 2:00 AM, to 31 October, 2:00 AM), so a local time and its UTC form differ
// and summer time takes part. The zone before is back when the object goes.
class NewYorkTime {
public:
    NewYorkTime() : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        qputenv("TZ", "America/New_York");
        tzset();
    }
    ~NewYorkTime() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    NewYorkTime(const NewYorkTime&) = delete;
    NewYorkTime& operator=(const NewYorkTime&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};
