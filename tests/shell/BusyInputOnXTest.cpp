// "Store Records" clicked again while the store runs, on an X server, with the clicks a user makes: the
// X server's own pointer moved and pressed (XTest), read by Qt's xcb platform as any click. The store
// paints its progress without yielding, so they wait in the window system's queue until it is done.
#include "data/MappedImport.h"
#include "data/dataZQ.h"
#include "import/frmImport.h"
#include "shell/InputHold.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// Moves the X server's pointer to the middle of the widget and clicks its left button there; returns once
// the server has taken the click, whose events are then on their way to the program.
void clickOnX(QWidget* widget, int clicks = 1) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11) << "not on an X server";
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
    for (int i = 0; i < clicks; ++i) {
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Another client of the X server that takes the left button's clicks first, as a window manager does that
// raises the window a click lands on: the server keeps each click for it, the pointer frozen meanwhile,
// until it lets the click go on to the window under the pointer (with the time the server stamped it).
class ClicksTakenFirst {
public:
    ClicksTakenFirst() : m_c(xcb_connect(nullptr, nullptr)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        xcb_generic_error_t* error = xcb_request_check(
            m_c,
            xcb_grab_button_checked(m_c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                                    XCB_GRAB_MODE_SYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                    XCB_BUTTON_INDEX_1, XCB_MOD_MASK_ANY));
        grabbed = !xcb_connection_has_error(m_c) && !error;
        std::free(error);
    }
    ~ClicksTakenFirst() { xcb_disconnect(m_c); }
    // Waits until the server has given this client a press.
    bool pressTaken() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_c)) {
            const bool press = (event->response_type & 0x7F) == XCB_BUTTON_PRESS;
            std::free(event);
            if (press) return true;
        }
        return false;
    }
    // Lets the click go on, and takes no further clicks.
    void handOn() {
        xcb_allow_events(m_c, XCB_ALLOW_REPLAY_POINTER, XCB_CURRENT_TIME);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        xcb_ungrab_button(m_c, XCB_BUTTON_INDEX_1, root, XCB_MOD_MASK_ANY);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    bool grabbed = false;

private:
    xcb_connection_t* m_c;
};

// Counts the releases of a mouse button that reach the program from the X server (as core events, or as
// events of the input extension, XI2, which Qt selects where the server has it), as the program reads
// them. Made after a hold has ended, it sees what the program drops then, since the filter made last is
// asked first.
class ReleasesRead : public QAbstractNativeEventFilter {
public:
    ReleasesRead() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        const char* xinput = "XInputExtension";
        if (c) {
            const xcb_query_extension_cookie_t cookie =
                xcb_query_extension(c, static_cast<uint16_t>(std::strlen(xinput)), xinput);
            if (xcb_query_extension_reply_t* reply = xcb_query_extension_reply(c, cookie, nullptr)) {
                if (reply->present) m_xinput = reply->major_opcode;
                std::free(reply);
            }
        }
        qApp->installNativeEventFilter(this);
    }
    ~ReleasesRead() override { qApp->removeNativeEventFilter(this); }
    ReleasesRead(const ReleasesRead&) = delete;
    ReleasesRead& operator=(const ReleasesRead&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7F;
        constexpr uint16_t kXiButtonRelease = 5;
        if (kind == XCB_BUTTON_RELEASE) {
            ++count;
        } else if (kind == XCB_GE_GENERIC && m_xinput) {
            const auto* e = static_cast<const xcb_ge_generic_event_t*>(message);
            if (e->extension == m_xinput && e->event_type == kXiButtonRelease) ++count;
        }
        return false;
    }

    int count = 0;

private:
    uint8_t m_xinput = 0; // the input extension's major opcode; 0 without it
};

} // namespace

// A click made as held work runs its last statement, which reaches the program only after the work is
// done (a window manager took it first): it was made while the work ran, and is dropped however late it
// comes. A click made after the work acts.
TEST(BusyInputOnX, AClickMadeBeforeTheWorkEndsIsDroppedWhenItArrivesAfter) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Store"), &window);
    (new QVBoxLayout(&window))->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::qWait(100);

    ClicksTakenFirst manager;
    ASSERT_TRUE(manager.grabbed);
    {
        const InputHold hold;
        // The work's last statement: the user clicks meanwhile.
        clickOnX(button);
        ASSERT_TRUE(manager.pressTaken());
    }
    // The click reaches the program now, however late a busy machine lets it come; then what it led to
    // is delivered.
    ReleasesRead read;
    manager.handOn();
    ASSERT_TRUE(QTest::qWaitFor([&read] { return read.count > 0; }, EventLoop::kOnlyAHangMs));
    QTest::qWait(100);
    EXPECT_EQ(clicks, 0);

    clickOnX(button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, EventLoop::kOnlyAHangMs));
}

TEST(BusyInputOnX, ClicksWhileTheStoreRunsAreDroppedAndAClickAfterItStores) {
    TestEnvironment env;
    MessageRecorder rec;
    dataZQ& db = env.openDatabase();
    QByteArray csv = "Company,First,Last\r\n";
    for (int n = 1; n <= 300; ++n)
        csv += QStringLiteral("Company %1,First%1,Last%1\r\n").arg(n).toUtf8();
    QFile file(env.file(QStringLiteral("export.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();

    EveryMessageAnswered answered;
    QStringList& messages = answered.texts;

    frmImport w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txtFile->setText(file.fileName());
    const int source = w.cmbInputSource->findText(QStringLiteral("Text-CSV"));
    w.cmbInputSource->setCurrentIndex(source);
    emit w.cmbInputSource->activated(source);
    QTest::mouseClick(w.cmdLoadImport, Qt::LeftButton);
    ASSERT_EQ(messages, QStringList{"Data Loaded."});
    messages.clear();
    MappedImport::setMapping(w.companyMap, QStringLiteral("Name"), 1);
    MappedImport::setMapping(w.contactMap, QStringLiteral("FirstName"), 2);
    MappedImport::setMapping(w.contactMap, QStringLiteral("LastName"), 3);
    w.txtRecordSet->setText(QStringLiteral("2-301"));

    // While the store runs: a click, then a double click.
    bool clicked = false;
    QObject::connect(w.pbImport, &QProgressBar::valueChanged, &w, [&](int record) {
        if (record != 20) return;
        clicked = true;
        clickOnX(w.cmdMap);
        clickOnX(w.cmdMap, 2);
    });
    clickOnX(w.cmdMap);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, EventLoop::kOnlyAHangMs));
    QTest::qWait(500);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(messages, QStringList{"Stored 300 of 300 records: 300 new companies, 300 contacts."});
    EXPECT_EQ(columnValues(db, QStringLiteral("SELECT COUNT(*) FROM Contact")), QStringList{"300"});

    messages.clear();
    clickOnX(w.cmdMap);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, EventLoop::kOnlyAHangMs));
    QTest::qWait(300);
    EXPECT_EQ(messages, QStringList{"Stored 300 of 300 records: 0 new companies, 300 contacts."});
    EXPECT_EQ(columnValues(db, QStringLiteral("SELECT COUNT(*) FROM Contact")), QStringList{"600"});
    EXPECT_TRUE(rec.shown.isEmpty());
}
