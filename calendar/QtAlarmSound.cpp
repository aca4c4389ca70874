/*
 * Plays a wave file through one sound effect, created on first use and kept after close for the
 * next play.
 */
#include "calendar/QtAlarmSound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtAlarmSound::QtAlarmSound() = default;
// Defined here because the unique_ptr needs the complete QSoundEffect to delete it.
QtAlarmSound::~QtAlarmSound() = default;

void QtAlarmSound::open() {
    if (!m_effect) m_effect = std::make_unique<QSoundEffect>();
}

void QtAlarmSound::play(const QString& waveFile) {
    if (!QFileInfo(waveFile).isReadable()) return;
    open();
    m_effect->setSource(QUrl::fromLocalFile(QFileInfo(waveFile).absoluteFilePath()));
    m_effect->play();
}

void QtAlarmSound::close() {
    if (m_effect) m_effect->stop();
}
