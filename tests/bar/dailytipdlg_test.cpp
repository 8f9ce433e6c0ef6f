/*
 * Tests the daily-tip dialog against a tips file in a temporary module folder and a root registry
 * key that each test starts without. The fixture redirects the module folder, deletes the root key
 * and installs a message-box answerer that records each text and answers OK; TearDown restores all
 * three. Each test writes the tips file and seeds TIPFILEPOS, TIPTIMESTAMP or SHOWTIP under the
 * root key. It then either constructs the dialog or calls ShowTipAtStartup or ShowTipCommand, and
 * reads back the tip shown and the values stored under the key.
 */
#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/dialogs/dailytipdlg.h"
#include "bar/texts/messagetable.h"

#include "cad/application.h"
#include "os/registry.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Converted once from the Latin-1 key constant; every registry call in the fixture uses this form.
const QString kRoot = QLatin1String(kRootRegistryKey);

class DailyTip : public testing::Test {
protected:
    void SetUp() override
    {
        // QTemporaryDir can fail to create its folder, and without it the redirected module folder
        // would point nowhere.
        ASSERT_TRUE(m_dir.isValid());
        // The previous module folder is kept so TearDown can restore it; from here on the tips
        // file is resolved under the temporary folder.
        m_oldModuleFolder = GetModuleFolder();
        SetModuleFolder(m_dir.path());
        // The tips file lives in this subfolder (see TipFile), so WriteTips can open it without
        // creating directories, and tests that write no file still have the folder.
        QDir().mkpath(m_dir.path() + QStringLiteral("/TVTLSYS"));
        // A key left by an earlier test would carry a stored position, time stamp or SHOWTIP value
        // into this one.
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, kRoot);
        // Every message box raised during a test is answered OK at once and its text is kept in
        // boxes, so tests can assert that none was shown; the previous answerer is kept for
        // TearDown.
        m_oldAnswerer = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& box) {
            boxes << box.text;
            return ui::IDOK;
        });
    }
    void TearDown() override
    {
        // Deleted again so that nothing the dialog stored outlives the test.
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, kRoot);
        SetModuleFolder(m_oldModuleFolder);
        ui::setMessageBoxAnswerer(m_oldAnswerer);
        // Tests that switch to interactive mode rely on this to switch it off for the next test.
        cad::setInteractive(false);
    }

    // The file name is taken from entry 21 of the message table rather than spelled out here.
    QString TipFile() const { return m_dir.path() + QStringLiteral("/TVTLSYS/") + g_messageTable.Get(21); }
    void WriteTips(const QByteArray& text)
    {
        QFile file(TipFile());
        // Truncate drops earlier contents when a test writes several files in a row.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Creates the root key with no values, for tests where the dialog must be able to store
    // something; other tests check that nothing is stored without it.
    void MakeRootKey()
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Create(os::HKEY_LOCAL_MACHINE, kRoot));
    }
    void SetRootDword(const QString& name, uint32_t value)
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Create(os::HKEY_LOCAL_MACHINE, kRoot));
        key.SetDword(name, value);
    }
    void SetRootString(const QString& name, const QString& value)
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Create(os::HKEY_LOCAL_MACHINE, kRoot));
        key.SetString(name, value);
    }
    // Returns false when either the key or the value is missing, which lets tests tell "not
    // stored" apart from a stored value.
    bool RootDword(const QString& name, int32_t& value)
    {
        CRegistryKey key;
        return key.Open(os::HKEY_LOCAL_MACHINE, kRoot) && key.GetDword(name, value);
    }
    QString RootString(const QString& name)
    {
        CRegistryKey key;
        QString value;
        return key.Open(os::HKEY_LOCAL_MACHINE, kRoot) && key.GetString(name, value) ? value : QStringLiteral("<none>");
    }

    QTemporaryDir m_dir;
    QString m_oldModuleFolder;
    // Texts of the message boxes raised, in order, filled by the answerer installed in SetUp.
    QStringList boxes;
    ui::MessageBoxAnswerer m_oldAnswerer;
};

// Mixes CRLF and LF line ends, a blank line, a comment, a space-indented line, a tab-indented line
// and a last line with no end, so only Tip one, Tip two and Tip three count as tips.
const QByteArray kTips = "; comments, blank lines and indented lines are no tips\r\n"
                         " indented\r\n"
                         "\tTabbed\r\n"
                         "Tip one\r\n"
                         "\r\n"
                         "Tip two\n"
                         ";Tip commented\n"
                         "Tip three";  // no line end at the end of the file

}  // namespace

TEST_F(DailyTip, WalksTheTipsAndContinuesWhereTheLastShowingStopped)
{
    WriteTips(kTips);
    MakeRootKey();
    {
        CDailyTipDlg tip;
        ASSERT_TRUE(tip.IsTipFileOpen());
        // The constructor already shows a tip; with no stored position it is the first one.
        QStringList seen{tip.GetTipText().trimmed()};
        // Three steps go through Tip two and Tip three and wrap back to Tip one.
        for (int i = 0; i < 3; ++i) {
            tip.GetNextTip();
            seen << tip.GetTipText().trimmed();
        }
        EXPECT_EQ(seen, (QStringList{"Tip one", "Tip two", "Tip three", "Tip one"}));
        // The stored stamp equals FileTimeStamp of the tips file, and a later dialog compares
        // against it.
        EXPECT_EQ(RootString(QStringLiteral("TIPTIMESTAMP")), CDailyTipDlg::FileTimeStamp(TipFile()));
    }
    // Built after the first dialog is destroyed: the first dialog ended on Tip one, so this one
    // resumes at the next tip, Tip two.
    CDailyTipDlg next;
    EXPECT_EQ(next.GetTipText().trimmed(), QStringLiteral("Tip two"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DailyTip, ANewTipsFileStartsFromItsFirstTip)
{
    WriteTips(kTips);
    // The byte offset of the Tip three line is stored with the file's own stamp, so it is taken as
    // is; the tip is compared untrimmed because that last line has no line end.
    SetRootDword(QStringLiteral("TIPFILEPOS"), uint32_t(kTips.indexOf("Tip three")));
    SetRootString(QStringLiteral("TIPTIMESTAMP"), CDailyTipDlg::FileTimeStamp(TipFile()));
    EXPECT_EQ(CDailyTipDlg().GetTipText(), QStringLiteral("Tip three"));

    // Another file: another time stamp.
    SetRootDword(QStringLiteral("TIPFILEPOS"), uint32_t(kTips.indexOf("Tip three")));
    // A stored stamp that differs from the file's marks the position as belonging to another file,
    // so the position is dropped and the stamp is replaced with the file's.
    SetRootString(QStringLiteral("TIPTIMESTAMP"), QStringLiteral("Thu Jan  1 00:00:00 1970"));
    EXPECT_EQ(CDailyTipDlg().GetTipText().trimmed(), QStringLiteral("Tip one"));
    EXPECT_EQ(RootString(QStringLiteral("TIPTIMESTAMP")), CDailyTipDlg::FileTimeStamp(TipFile()));

    // A position past the end goes round to the first tip.
    SetRootDword(QStringLiteral("TIPFILEPOS"), 100000);
    // The stamp now matches, yet an offset beyond the file's size still starts again at the first
    // tip.
    EXPECT_EQ(CDailyTipDlg().GetTipText().trimmed(), QStringLiteral("Tip one"));
}

// The English and the Chinese tips files are installed together and have one time stamp: a
// position kept in one falls anywhere in the other's lines, inside a character too.
TEST_F(DailyTip, APositionInsideALineStartsFromTheFirstTip)
{
    // Three UTF-8 lines: a comment ending in LF, then two tips each ending in CRLF.
    const QByteArray tips = "; \xe6\xaf\x8f\xe6\x97\xa5\xe6\x8f\x90\xe7\xa4\xba\n"
                            "\xe7\xac\xac\xe4\xb8\x80\xe5\x89\x87\r\n"
                            "\xe7\xac\xac\xe4\xba\x8c\xe5\x89\x87\r\n";
    const QString first = QString::fromUtf8("\xe7\xac\xac\xe4\xb8\x80\xe5\x89\x87");
    const QString second = QString::fromUtf8("\xe7\xac\xac\xe4\xba\x8c\xe5\x89\x87");
    WriteTips(tips);
    // Each case stores a byte offset with the file's matching stamp; only an offset at the start
    // of a line keeps its line, and every other offset falls back to the first tip.
    const struct {
        qsizetype position;
        QString tip;
    } cases[] = {
        {tips.indexOf("\xe7\xac\xac\xe4\xba\x8c"), second},      // the start of a line: kept
        {tips.indexOf("\xe7\xac\xac\xe4\xba\x8c") + 1, first},  // inside a character
        {tips.indexOf("\xe4\xb8\x80"), first},                  // inside a line, between characters
        {tips.indexOf('\n'), first},                              // on a line end
    };
    for (const auto& c : cases) {
        SetRootDword(QStringLiteral("TIPFILEPOS"), uint32_t(c.position));
        SetRootString(QStringLiteral("TIPTIMESTAMP"), CDailyTipDlg::FileTimeStamp(TipFile()));
        // Streaming the position names the case that failed.
        EXPECT_EQ(CDailyTipDlg().GetTipText().trimmed(), c.tip) << c.position;
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DailyTip, FilesWithoutTipsShowAnEmptyTipAndDoNotHang)
{
    // One file holds only comments, a blank line and a line of spaces, and the other is empty;
    // both must open, show an empty tip, and return from GetNextTip instead of looping in search
    // of a tip line.
    for (const QByteArray& text : {QByteArray(";only\n; comments\n\n  \n"), QByteArray()}) {
        WriteTips(text);
        CDailyTipDlg tip;
        EXPECT_TRUE(tip.IsTipFileOpen());
        EXPECT_TRUE(tip.GetTipText().isEmpty());
        tip.GetNextTip();
        EXPECT_TRUE(tip.GetTipText().isEmpty());
    }
    // A line longer than a tip may be is cut, never inside a character.
    WriteTips(QByteArray(998, 'x') + "提示後面\n");
    EXPECT_EQ(CDailyTipDlg().GetTipText(), QString(998, u'x') + QString::fromUtf8("提"));
}

TEST_F(DailyTip, WithoutATipsFileNothingIsShown)
{
    MakeRootKey();
    cad::setInteractive(true);  // a dialog shown here would wait for a person
    // With no tips file the Next button is disabled, and DoModal returns IDOK without showing the
    // dialog, so interactive mode does not block the test.
    CDailyTipDlg tip;
    EXPECT_FALSE(tip.IsTipFileOpen());
    EXPECT_FALSE(tip.findChild<QPushButton*>(QStringLiteral("nextTip"))->isEnabled());
    EXPECT_EQ(tip.DoModal(), ui::IDOK);
    EXPECT_FALSE(tip.isVisible());
    int32_t position = -1;
    // No tip was shown, so no position is stored even though the root key exists.
    EXPECT_FALSE(RootDword(QStringLiteral("TIPFILEPOS"), position));
}

TEST_F(DailyTip, StartUpHonoursShowTipAndTheMenuCommandDoesNot)
{
    WriteTips(kTips);
    struct Case {
        const char* what;
        bool rootKey;
        int32_t showTip;  // -1: no value
        bool shown;
    };
    // Only a stored SHOWTIP of 0 suppresses the tip; a missing key, a missing value, 1 and 7 all
    // show it.
    const Case cases[] = {
        {"no root key", false, -1, true}, {"no value", true, -1, true}, {"0", true, 0, false},
        {"1", true, 1, true},             {"any other", true, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no key so that values from the previous case do not carry over.
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, kRoot);
        if (c.rootKey)
            MakeRootKey();
        if (c.showTip >= 0)
            SetRootDword(QStringLiteral("SHOWTIP"), uint32_t(c.showTip));
        EXPECT_EQ(ShowTipAtStartup(nullptr), c.shown);
        int32_t position = -1;
        // A tip that was shown moves the position on (where the root key exists to keep it).
        EXPECT_EQ(RootDword(QStringLiteral("TIPFILEPOS"), position), c.shown && c.rootKey);
    }

    os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, kRoot);
    // Storing SHOWTIP as 0 also creates the root key, and the menu command must show a tip
    // regardless.
    SetRootDword(QStringLiteral("SHOWTIP"), 0);
    ShowTipCommand();
    int32_t position = -1;
    // The stored position follows the line of the tip shown: the offset of "Tip one" plus its 7
    // characters and CRLF, 9 bytes in all.
    EXPECT_TRUE(RootDword(QStringLiteral("TIPFILEPOS"), position));
    EXPECT_EQ(position, kTips.indexOf("Tip one\r\n") + 9);  // after the line of the tip shown
}

TEST_F(DailyTip, OkStoresTheCheckBoxAndNextTipResetsIt)
{
    WriteTips(kTips);
    MakeRootKey();
    // In interactive mode ShowTipAtStartup runs the dialog modally, and the timer below drives it
    // from inside that modal loop.
    cad::setInteractive(true);
    QString tipAfterNext;
    bool checkedAfterNext = false;
    // Fires after 50 ms inside the modal loop started by ShowTipAtStartup; the OK click at the end
    // closes the dialog and lets that call return.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<CDailyTipDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->grab();  // paints the bulb, the heading and the tip
        auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("showTipOnStartup"));
        EXPECT_TRUE(check->isChecked());
        // The box starts checked because no SHOWTIP is stored; this click clears it before Next is
        // pressed.
        QTest::mouseClick(check, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("nextTip")), Qt::LeftButton);
        tipAfterNext = dialog->GetTipText().trimmed();
        checkedAfterNext = check->isChecked();  // the stored flag again
        // Cleared again after Next restored it, so OK stores 0.
        QTest::mouseClick(check, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    // Returns true because the tip was shown; the dialog has closed by the time it returns.
    EXPECT_TRUE(ShowTipAtStartup(nullptr));
    EXPECT_EQ(tipAfterNext, QStringLiteral("Tip two"));
    EXPECT_TRUE(checkedAfterNext);
    int32_t show = -1;
    EXPECT_TRUE(RootDword(QStringLiteral("SHOWTIP"), show));
    // The cleared box was stored as 0, so the next start-up call shows nothing.
    EXPECT_EQ(show, 0);
    EXPECT_FALSE(ShowTipAtStartup(nullptr));

    // Without the root key OK stores nothing.
    os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, kRoot);
    // The guard keeps the timer from using a null widget if no modal dialog is up when it fires.
    QTimer::singleShot(50, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    CDailyTipDlg tip;
    EXPECT_EQ(tip.DoModal(), ui::IDOK);
    // The dialog's own flag keeps the checked state even though nothing reaches the registry.
    EXPECT_EQ(tip.GetShowAtStartup(), 1);
    CRegistryKey key;
    EXPECT_FALSE(key.KeyExists(os::HKEY_LOCAL_MACHINE, kRoot));
}
