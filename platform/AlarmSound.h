#pragma once

#include <QString>

// The alarm sound of the reminders: a wave file played on demand. A missing or unreadable file, or a
// system without sound, stays silent.
namespace platform {

class AlarmSound {
public:
    virtual ~AlarmSound() = default;
    virtual void open() = 0;
    virtual void play(const QString& waveFile) = 0;
    virtual void close() = 0;
};

class SilentAlarmSound : public AlarmSound {
public:
    void open() override {}
    void play(const QString&) override {}
    void close() override {}
};

} // namespace platform
