#pragma once

#include "platform/AlarmSound.h"

#include <memory>

class QSoundEffect;

// The reminders' alarm sound played with Qt Multimedia. A missing or unreadable wave file, or a system
// without sound output, stays silent.
class QtAlarmSound : public platform::AlarmSound {
public:
    QtAlarmSound();
    ~QtAlarmSound() override;
    void open() override;
    void play(const QString& waveFile) override;
    void close() override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
