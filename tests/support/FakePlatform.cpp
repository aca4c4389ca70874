#include "tests/support/FakePlatform.h"

namespace {

// The environment owns its clock, while the test sets the fake's own member: this one only reads
// that member by reference.
class ForwardingClock : public platform::Clock {
public:
    explicit ForwardingClock(const platform::SettableClock& c) : m_c(c) {}
    QDateTime now() const override { return m_c.now(); }

private:
    const platform::SettableClock& m_c;
};

class FakeWord : public platform::WordAutomation {
public:
    explicit FakeWord(FakePlatform& f) : m_f(f) {}
    bool openDocument(const QString& path, platform::ProcessLauncher::Failure failed) override {
        // Each refused document uses up one failure and is not recorded: with wordOpenFailures at
        // 2, the first two calls return false and the third is listed.
        if (m_f.wordOpenFailures > 0) {
            --m_f.wordOpenFailures;
            return false;
        }
        m_f.wordOpened << path;
        // Added in step with wordOpened, so the same index in both lists means the same document.
        m_f.wordFailLater << std::move(failed);
        return true;
    }
    void quit() override { ++m_f.wordQuitCount; }

private:
    FakePlatform& m_f;
};

class FakeOffice : public platform::OfficeProbe {
public:
    explicit FakeOffice(FakePlatform& f) : m_f(f) {}
    bool wordFound() override { return m_f.wordFound; }
    bool outlookFound() override { return m_f.outlookFound; }
    std::shared_ptr<platform::WordAutomation> startWord() override {
        // Counted before the outcome is chosen, so a failed start counts too.
        ++m_f.wordStartCount;
        return m_f.wordStarts ? std::make_shared<FakeWord>(m_f) : nullptr;
    }

private:
    FakePlatform& m_f;
};

class RecordingLauncher : public platform::ProcessLauncher {
public:
    explicit RecordingLauncher(FakePlatform& f) : m_f(f) {}
    bool start(const QString& program, const QStringList& arguments) override {
        m_f.launches.append({program, arguments, {}});
        return m_f.launchesRun ? platform::SystemProcessLauncher().start(program, arguments)
                               : m_f.launchSucceeds;
    }
    bool open(const QString& program, const QStringList& arguments, Failure failed) override {
        // The callback is copied into the record before the move below hands it to the real
        // launcher.
        m_f.launches.append({program, arguments, failed});
        return m_f.launchesRun ? platform::SystemProcessLauncher(m_f.openerAnswerMs)
                                     .open(program, arguments, std::move(failed))
                               : m_f.launchSucceeds;
    }

private:
    FakePlatform& m_f;
};

class RecordingRegistry : public platform::RegistryComponent {
public:
    explicit RecordingRegistry(FakePlatform& f) : m_f(f) {}
    bool setValue(platform::reg::Handle hive, const QString& keyPath, const QString& valueName,
                  const QString& text) override {
        // The set's own lookup would heed case, hence the loop. A write refused here returns
        // before it is recorded.
        for (const QString& failing : std::as_const(m_f.failingKeys))
            if (failing.compare(keyPath, Qt::CaseInsensitive) == 0) return false;
        m_f.registryWrites.append({hive, keyPath, valueName, text});
        return platform::reg::setText(hive, keyPath, valueName, text);
    }

private:
    FakePlatform& m_f;
};

class RecordingDesktop : public platform::DesktopIntegration {
public:
    explicit RecordingDesktop(FakePlatform& f) : m_f(f) {}
    bool registerMimeTypes(const QList<platform::FileType>& types) override {
        // One entry for each call, holding that call's whole list.
        m_f.mimeRegistrations.append(types);
        return true;
    }

private:
    FakePlatform& m_f;
};

class RecordingSound : public platform::AlarmSound {
public:
    explicit RecordingSound(FakePlatform& f) : m_f(f) {}
    void open() override { m_f.soundCalls << QStringLiteral("open"); }
    void play(const QString& file) override { m_f.soundCalls << QStringLiteral("play ") + file; }
    void close() override { m_f.soundCalls << QStringLiteral("close"); }

private:
    FakePlatform& m_f;
};

} // namespace

FakePlatform::FakePlatform() {
    auto env = std::make_unique<platform::Environment>();
    env->launcher = std::make_unique<RecordingLauncher>(*this);
    env->office = std::make_unique<FakeOffice>(*this);
    env->registry = std::make_unique<RecordingRegistry>(*this);
    env->desktop = std::make_unique<RecordingDesktop>(*this);
    env->sound = std::make_unique<RecordingSound>(*this);
    env->clock = std::make_unique<ForwardingClock>(clock);
    m_previous = platform::installEnvironment(std::move(env));
}

FakePlatform::~FakePlatform() {
    platform::installEnvironment(std::move(m_previous));
}
