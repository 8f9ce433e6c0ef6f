// The export to the estimation program: the fixed-width records byte by byte, the exchange file in
// the user's own folder, and the program started on it (a script that records its arguments).
#include "bomexporttest.h"

#include "../support/dialogscript.h"
#include "faultshim.h"
#include "bar/base/registrykey.h"
#include "bar/texts/messagetable.h"
#include "bom/bomexport.h"
#include "bom/exportbomestimatedlg.h"
#include "os/codepage.h"
#include "os/paths.h"
#include "../support/pipedrawings.h"

#include "bar/controls/checktreebox.h"
#include "bar/controls/checktreepane.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QThread>

namespace {

using namespace bomtest;

const char* const kStandardKey = "SOFTWARE\\TOLVEN\\KVAB41";

TEST(BomEstimateLine, FieldsStandRightAlignedInTheirWidths)
{
    const QByteArray line = BomEstimateLine("A1", "Pipe", "3", NormaliseBomLength("2.5"), "");
    ASSERT_EQ(line.size(), 540);
    EXPECT_EQ(line.left(128), QByteArray(126, ' ') + "A1");
    EXPECT_EQ(line.mid(128, 128), QByteArray(124, ' ') + "Pipe");
    EXPECT_EQ(line.mid(256, 10), QByteArray(9, ' ') + "3");
    EXPECT_EQ(line.mid(266, 16), "      2.50000000");
    EXPECT_EQ(line.mid(282, 256), QByteArray(256, ' '));
    EXPECT_EQ(line.right(2), "\r\n");

    // A length of ten million or more has 17 characters: the memo moves one byte right.
    const QByteArray wide = BomEstimateLine("A1", "Pipe", "3", NormaliseBomLength("12345678.5"), "m");
    ASSERT_EQ(wide.size(), 541);
    EXPECT_EQ(wide.mid(266, 17), "12345678.50000000");
    EXPECT_EQ(wide.mid(283, 256), QByteArray(255, ' ') + "m");
}

// The estimation program reads its fields at fixed offsets in the system's code page: a name of
// 64 Chinese characters (128 bytes of Big5 or GBK, second bytes a backslash or a caret among them)
// fits its 128 bytes and leaves the quantity at offset 256; only a name past 128 bytes moves it,
// and it is named for the warning.
TEST(BomEstimateLine, WidthsCountTheBytesOfTheSystemsCodePage)
{
    const struct {
        const char* system;
        QString characters;
        int codePage;
    } systems[] = {{"zh_TW.UTF-8", QStringLiteral("許功蓋回英"), os::CP_BIG5},
                   {"zh_CN.UTF-8", QStringLiteral("區過許功"), os::CP_GBK}};
    const struct {
        int characters;
        const char* after;
        int bytes;
    } names[] = {{42, "", 84}, {46, "", 92}, {63, "", 126}, {63, "A", 127}, {64, "", 128}, {64, "A", 129}};
    for (const auto& system : systems) {
        const pipetest::SystemLanguage language(system.system);
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(system.system) + " " + std::to_string(n.bytes) + " bytes");
            QString name;
            for (int i = 0; i < n.characters; ++i)
                name += system.characters[i % system.characters.size()];
            name += QLatin1String(n.after);
            const auto encoded = os::fromUtf8(name.toStdString(), system.codePage);
            ASSERT_TRUE(encoded);
            const QByteArray bytes = QByteArray::fromStdString(*encoded);
            ASSERT_EQ(bytes.size(), n.bytes);
            QStringList tooLong;
            const QByteArray line = BomEstimateLine("A1", name, "3", "2.50000000", "管線", &tooLong);
            const int excess = std::max(0, n.bytes - 128);
            EXPECT_EQ(tooLong, excess ? QStringList{name} : QStringList());
            EXPECT_EQ(line.size(), 540 + excess);
            EXPECT_EQ(line.mid(128, 128 + excess), QByteArray(128 + excess - n.bytes, ' ') + bytes);
            EXPECT_EQ(line.mid(256 + excess, 10), "         3");
            EXPECT_EQ(line.mid(282 + excess, 256).trimmed(),
                      QByteArray::fromStdString(*os::fromUtf8("管線", system.codePage)));
        }
    }
    // A Western system's code page cannot hold Chinese characters: their field holds UTF-8.
    const pipetest::SystemLanguage western("C");
    // Its Latin letters stay in its code page.
    const QByteArray line = BomEstimateLine("", QStringLiteral("管線"), "", "", "Pip\u00e9");
    ASSERT_EQ(line.size(), 540);
    EXPECT_EQ(line.mid(250, 6), QStringLiteral("管線").toUtf8());
    EXPECT_EQ(line.mid(534, 4), "Pip\xE9");
}

TEST(NormaliseBomLength, EightDecimals)
{
    const std::pair<QString, QString>
        cases[] =
            {
                {"12", "12.00000000"},   {"12.5", "12.50000000"},        {"0.000000", "0.00000000"},
                {"3.", "3.00000000"},    {"1.123456789", "1.123456789"}, {"", ".00000000"},
                {"1.5.2", "1.5.200000"},  // eight characters after the first dot
            };
    for (const auto& [text, normalised] : cases)
        EXPECT_EQ(NormaliseBomLength(text), normalised) << text.toStdString();
}

class BomEstimateExport : public BomExportTest {
protected:
    void SetUp() override
    {
        BomExportTest::SetUp();
        counts = SampleCounts(folder);
        QFile::remove(BomEstimateFilePath());
    }
    void TearDown() override
    {
        CRegistryKey key;
        key.DeleteKey(os::HKEY_LOCAL_MACHINE, kStandardKey);
        BomExportTest::TearDown();
    }
    // The standard edition registered in a folder, with a program there that records its
    // arguments, NUL-separated (none: no program).
    void Register(bool withProgram = true)
    {
        const QString programFolder = folder + "KV/";
        QDir().mkpath(programFolder);
        if (withProgram) {
            QFile f(programFolder + "KVAB41.EXE");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1.part'\nmv '%1.part' '%1'\n")
                        .arg(folder + "argv")
                        .toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        CRegistryKey key;
        ASSERT_TRUE(key.Create(os::HKEY_LOCAL_MACHINE, kStandardKey));
        ASSERT_TRUE(key.SetString("ApplicationDir", programFolder));
    }
    // The arguments the program was started with, once it has run.
    QStringList Arguments() const
    {
        for (int i = 0; i < 200 && !QFile::exists(folder + "argv"); ++i)
            QThread::msleep(20);
        QByteArray bytes = ReadAll(folder + "argv");
        bytes.chop(1);
        return bytes.isNull() ? QStringList() : QString::fromUtf8(bytes).split(QChar(0));
    }
    // Runs the command; the dialog unticks the drawings at these places of the list first.
    void Export(QList<int> untick = {})
    {
        dialogtest::DialogScript script;
        script.Then<CExportBomEstimateDlg>([&](CExportBomEstimateDlg& dialog) {
            for (int place : untick)
                dialog.DrawingList()->ToggleItem(dialog.DrawingList()->GetItem(place + 1));
            dialog.accept();
        });
        ExportBomToEstimate(nullptr, counts);
    }

    BomCounts counts;
};

TEST_F(BomEstimateExport, WithoutTheProgramItAsksToInstallEitherEdition)
{
    ExportBomToEstimate(nullptr, counts);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(captions[0], "Cannot find Solvane Estimation Program");
    for (const char* part : {"KVAB41", "KVAL41", "www.tolven.com.tw"})
        EXPECT_TRUE(boxes[0].contains(QLatin1String(part))) << boxes[0].toStdString();
    EXPECT_FALSE(QFile::exists(BomEstimateFilePath()));
}

TEST_F(BomEstimateExport, TheChosenDrawingsGoToTheProgram)
{
    Register();
    const QString path = BomEstimateFilePath();
    EXPECT_EQ(QFileInfo(path).path() + '/', os::privateFolder());
    // A first run with every drawing; the second, with the first drawing left out, replaces it.
    Export();
    ASSERT_EQ(Arguments(), QStringList{path});
    EXPECT_EQ(ReadAll(path).size(), 540 * 6);
    QFile::remove(folder + "argv");
    Export({0});
    EXPECT_EQ(Arguments(), QStringList{path});
    const QByteArray expected = BomEstimateLine("", counts[1].label, "", "", "") +
                                BomEstimateLine("C3", "Beam", "1", "3.00000000", "") +
                                BomEstimateLine("", counts[2].label, "", "", "");
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_TRUE(boxes.isEmpty());
}

// A name past its field (65 characters of Big5 are 130 bytes of 128) is written whole, as the
// record's layout has it, and a warning names it before the program reads the file.
TEST_F(BomEstimateExport, ATextLongerThanItsFieldIsNamed)
{
    const pipetest::SystemLanguage system("zh_TW.UTF-8");
    Register();
    const QString name = QStringLiteral("許功蓋回英").repeated(13);
    counts[0].groups[0].name = name;
    Export({1, 2});
    EXPECT_EQ(boxes, QStringList{g_messageTable.Format(MSG_ESTIMATE_TEXT_TOO_LONG, name)});
    EXPECT_EQ(Arguments(), QStringList{BomEstimateFilePath()});
    const QByteArray file = ReadAll(BomEstimateFilePath());
    EXPECT_EQ(file.mid(540 + 128, 130), QByteArray::fromStdString(*os::fromUtf8(name.toStdString(), os::CP_BIG5)));
    EXPECT_EQ(file.mid(540 + 258, 10), "         2");
}

TEST_F(BomEstimateExport, CancelWritesNothingAndAProgramThatCannotStartIsReported)
{
    Register(false);
    {
        dialogtest::DialogScript script;
        script.ThenCancel<CExportBomEstimateDlg>();
        ExportBomToEstimate(nullptr, counts);
    }
    EXPECT_FALSE(QFile::exists(BomEstimateFilePath()));
    // No drawing ticked: an empty file, handed over all the same.
    Export({0, 1, 2});
    EXPECT_EQ(boxes, QStringList{"Can't Execute KV"});
    EXPECT_TRUE(QFile::exists(BomEstimateFilePath()));
    EXPECT_EQ(ReadAll(BomEstimateFilePath()), QByteArray());
}

// A link planted at the exchange file is replaced by the new file, never written through.
TEST_F(BomEstimateExport, ALinkAtTheExchangeFileIsNotFollowed)
{
    Register();
    QFile victim(folder + "victim.txt");
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    ASSERT_TRUE(QFile::link(folder + "victim.txt", BomEstimateFilePath()));
    Export();
    EXPECT_EQ(ReadAll(folder + "victim.txt"), "keep");
    EXPECT_FALSE(QFileInfo(BomEstimateFilePath()).isSymLink());
    EXPECT_EQ(ReadAll(BomEstimateFilePath()).size(), 540 * 6);
    EXPECT_EQ(Arguments(), QStringList{BomEstimateFilePath()});
    EXPECT_TRUE(boxes.isEmpty());
    QFile::remove(BomEstimateFilePath());
}

// A disk that fills up, or a folder in the way, while the exchange file is written: the previous
// export stays whole, the message says why, and the program is not started on a part.
TEST_F(BomEstimateExport, AWriteThatFailsKeepsThePreviousExport)
{
    Register();
    const QString path = BomEstimateFilePath();
    const QByteArray previous = QByteArray(100000, 'p');
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(previous), previous.size());
    }
    {
        faultshim::Armed full("path=TVTL_KV.TXB;ops=write;after=300;errno=ENOSPC");
        Export();
    }
    EXPECT_EQ(ReadAll(path), previous);
    EXPECT_EQ(boxes, QStringList{"Can't save the file " + path + ": " + qt_error_string(ENOSPC)});
    QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(folder + "argv"));
    QFile::remove(path);
    QDir().mkpath(path);
    boxes.clear();
    Export();
    EXPECT_EQ(boxes, QStringList{"Can't save the file " + path + ": " + qt_error_string(EISDIR)});
    QDir(path).removeRecursively();
}

}  // namespace
