// The PIM folder a user without one gets: its layout, a value already set, parts already there.
#include "platform/PimFolder.h"
#include "platform/OfficeProbe.h"
#include "platform/PimCalendar.h"
#include "platform/Registry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using platform::PimFolderSetup;

namespace {

// Compared as a list with what treeOf returns, so the order matters as well as the names. cur, new
// and tmp are the three folders that make up a Maildir.
const QStringList kLayout{"calendar.ics",   "contacts",       "mail",           "mail/Inbox",
                          "mail/Inbox/cur", "mail/Inbox/new", "mail/Inbox/tmp", "mail/Sent",
                          "mail/Sent/cur",  "mail/Sent/new",  "mail/Sent/tmp"};

// An empty optional means that there is no value at all, which the failing case below relies on; a
// blank value is a different state.
std::optional<QString> folderValue() {
    return platform::reg::text(platform::reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(),
                               platform::pimFolderValueName());
}
void setFolderValue(const QString& value) {
    platform::reg::setText(platform::reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(),
                           platform::pimFolderValueName(), value);
}

} // namespace

// Each case prepares a state, runs preparePimFolder once and then checks the outcome, the stored
// value and the tree on disk.
TEST(PimFolder, AnUnsetFolderGetsTheEmptyLayoutAndAValueSetIsNeverChanged) {
    struct Case {
        const char* what;
        // May be null, as in the first case, which starts from an untouched environment.
        std::function<void(const QString& root, const QString& pim)> before;
        PimFolderSetup::Outcome outcome;
        std::optional<QString> value; // "Folder" afterwards; "<pim>" stands for the program folder's PIM
        QStringList tree;             // what the program folder's PIM holds afterwards
    };
    const QString pimMark = "<pim>";
    const QList<Case> cases{
        {"unset", nullptr, PimFolderSetup::Outcome::Made, pimMark, kLayout},
        {"blank value", [](const QString&, const QString&) { setFolderValue("  "); },
         PimFolderSetup::Outcome::Made, pimMark, kLayout},
        {"set to a folder elsewhere, even a missing one",
         [](const QString& root, const QString&) { setFolderValue(root + "/mine"); },
         PimFolderSetup::Outcome::AlreadySet,
         "<root>/mine",
         {}},
        {"parts already there: links to the user's own, an mbox inbox",
         [](const QString& root, const QString& pim) {
             writeBytes(root + "/mine/cards/a.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n");
             // Links are made only in a folder that exists, so the PIM folder has to come first.
             QDir().mkpath(pim);
             // The expected tree has "contacts" but not a.vcf, so the link is listed without being
             // followed.
             QFile::link(root + "/mine/cards", pim + "/contacts");
             QFile::link(root + "/mine/missing.ics", pim + "/calendar.ics"); // broken, still the user's
             // An inbox that is a single file has no room for cur, new and tmp. It must stay as it
             // is while mail/Sent is still made next to it.
             writeBytes(pim + "/mail/Inbox", "From a@b.example Mon Jan  1 00:00:00 2024\n\nhello\n");
         },
         PimFolderSetup::Outcome::Made,
         pimMark,
         {"calendar.ics", "contacts", "mail", "mail/Inbox", "mail/Sent", "mail/Sent/cur", "mail/Sent/new",
          "mail/Sent/tmp"}},
        {"a file where the folder goes",
         [](const QString&, const QString& pim) { writeBytes(pim, "not a folder"); },
         PimFolderSetup::Outcome::Failed,
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, since the cases leave behind a stored value and files that the
        // next one must not find.
        TestEnvironment env;
        const QString program = env.programFolder();
        const QString pim = program + "/PIM";
        if (c.before) c.before(env.root(), pim);
        const QByteArray inboxBefore = readBytes(pim + "/mail/Inbox");

        const PimFolderSetup got = platform::preparePimFolder(program);
        EXPECT_EQ(got.outcome, c.outcome) << got.error.toStdString();
        std::optional<QString> expected = c.value;
        // The paths are known only once the environment exists, so the table holds marks:
        // "<root>/mine" becomes the folder "mine" below this environment's root.
        if (expected) expected->replace(pimMark, pim).replace("<root>", env.root());
        // After a failure the message must name the folder and no value may be stored, or the
        // setting would point to something that is not a folder.
        if (c.outcome == PimFolderSetup::Outcome::Failed) {
            EXPECT_TRUE(got.error.contains(pim)) << got.error.toStdString();
            EXPECT_FALSE(folderValue().has_value());
        } else {
            EXPECT_EQ(folderValue(), expected);
            EXPECT_EQ(got.folder, *expected);
        }
        // Three states are possible: a folder, whose tree is compared; nothing, which is right
        // when the value pointed elsewhere; and, in the failing case, the plain file put there
        // beforehand, which neither branch looks at.
        if (QFileInfo(pim).isDir()) {
            EXPECT_EQ(treeOf(pim), c.tree);
        } else if (c.outcome != PimFolderSetup::Outcome::Failed) {
            EXPECT_FALSE(QFileInfo::exists(pim));
        }
        // Opening the broken calendar link for writing would create its target, so a missing
        // target proves that nothing was written through it.
        EXPECT_FALSE(QFileInfo::exists(env.root() + "/mine/missing.ics"));
        EXPECT_EQ(readBytes(pim + "/mail/Inbox"), inboxBefore);
    }
}

TEST(PimFolder, TheNewLayoutIsAnEmptyCalendarAndMailProgramUntilTheUserAddsSomething) {
    TestEnvironment env;
    const QString pim = env.programFolder() + "/PIM";
    ASSERT_EQ(platform::preparePimFolder(env.programFolder()).outcome, PimFolderSetup::Outcome::Made);
    // The new calendar file must parse as a calendar and not merely exist: readable is true and
    // January 2024 has no events.
    const platform::PimCalendar::Month month =
        platform::PimCalendar::readMonth(readBytes(pim + "/calendar.ics"), 1, 2024);
    EXPECT_TRUE(month.readable);
    EXPECT_EQ(month.eventCount, 0);
    EXPECT_TRUE(platform::isUntouchedPimLayout(pim));

    // A second run finds the value set and leaves everything alone.
    EXPECT_EQ(platform::preparePimFolder(env.programFolder()).outcome, PimFolderSetup::Outcome::AlreadySet);
    EXPECT_EQ(treeOf(pim), kLayout);

    // Anything the user adds makes it the user's.
    const std::function<void(const QString&)> additions[] = {
        [](const QString& f) { writeBytes(f + "/contacts/ann.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n"); },
        [](const QString& f) { writeBytes(f + "/mail/Sent/cur/1.eml", "Subject: hi\r\n\r\n"); },
        [](const QString& f) {
            QString error;
            EXPECT_TRUE(platform::PimCalendar::append(
                f + "/calendar.ics", "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20240101T100000Z\r\nEND:VEVENT\r\n",
                &error))
                << error.toStdString();
        },
        [](const QString& f) { writeBytes(f + "/notes.txt", "mine"); },
    };
    // Each addition gets a new layout. In a shared one the first addition would already make the
    // check false, and the others would prove nothing.
    for (const auto& add : additions) {
        TestEnvironment again;
        const QString fresh = again.programFolder() + "/PIM";
        ASSERT_EQ(platform::preparePimFolder(again.programFolder()).outcome, PimFolderSetup::Outcome::Made);
        add(fresh);
        EXPECT_FALSE(platform::isUntouchedPimLayout(fresh));
    }
}
