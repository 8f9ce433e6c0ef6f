// A drawing written by ezdxf (both record forms, sub-items, another application before
// "VANTREL", a block reference, data inside a block definition) counts on the BOM page as the
// ezdxf script counts it.
#include "bomtest.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace bomtest;

namespace {

QString RunScript(const QStringList& args)
{
    QProcess python;
    python.start(QStringLiteral(VANTREL_PYTHON3), QStringList{QStringLiteral(BOM_TEST_SCRIPTS "/bom_counts.py")} + args);
    python.waitForFinished(120000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

class EzdxfCounts : public BomPageTest {};

TEST_F(EzdxfCounts, TheBomPageCountsWhatEzdxfCounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bom.dxf");
    RunScript({"make", path});
    const QString expected = RunScript({"count", path});
    ASSERT_FALSE(expected.isEmpty());

    cad::documentManager().closeAllDocuments();
    ASSERT_TRUE(cad::documentManager().openDocument(path));
    CBomPage* page = OpenPage<CBomPage>("B", 3);
    ASSERT_TRUE(page && page->Tree());
    const BomCounts counts = page->Tree()->GetCounts();
    ASSERT_EQ(counts.size(), 1u);
    std::vector<std::pair<QString, QString>> lines;
    for (const BomGroupCount& group : counts[0].groups)
        lines.push_back({group.id.toCaseFolded() + u'\x1f' + group.name.toCaseFolded(),
                         QStringLiteral("%1|%2|%3|%4").arg(group.id, group.name, group.count)
                             .arg(group.length.toDouble(), 0, 'f', 6)});
    std::sort(lines.begin(), lines.end());
    QString actual;
    for (const auto& line : lines)
        actual += line.second + u'\n';
    EXPECT_EQ(actual, expected);
}

}  // namespace
