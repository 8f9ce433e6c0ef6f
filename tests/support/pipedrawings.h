#pragma once
// The same Chinese drawing in four code pages (tests/data/drawing/make_pipes.py writes them with
// ezdxf): Big5, GBK, Windows-1252 (the characters as \U+ sequences) and UTF-8, in R2007 (the
// first release whose drawings are UTF-8) and R2018. The tests of each area run their rows over
// the five drawings under the systems that matter, and read what they saved back with ezdxf
// (tests/data/drawing/pipes.py).
#include "cad/database.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace pipetest {

struct PipeDrawing {
    const char* file;      // in tests/data/drawing
    const char* codePage;  // its $DWGCODEPAGE as ezdxf reads it
    const char* other;     // a drawing of another code page
};
inline const PipeDrawing kPipeDrawings[] = {{"pipes-950.dxf", "ANSI_950", "pipes-936.dxf"},
                                            {"pipes-936.dxf", "ANSI_936", "pipes-950.dxf"},
                                            {"pipes-1252.dxf", "ANSI_1252", "pipes-2018.dxf"},
                                            {"pipes-2007.dxf", "ANSI_1252", "pipes-936.dxf"},
                                            {"pipes-2018.dxf", "ANSI_1252", "pipes-950.dxf"}};

// What pipes.py prints for each of them (after its CODEPAGE line).
inline const char* const kPipes = "LAYER 管線\n"
                                  "BLOCK 閥門 ATTDEF 編號 輸入編號 閥-1\n"
                                  "BLOCK 水管 TEXT 水管\n"
                                  "BLOCK 風管 TEXT 風管\n"
                                  "INSERT 閥門 ATTRIB 編號 閘閥-2\n"
                                  "LINE 管線 VANTREL P閥1|閘閥|鋼管\n";

inline QString PipePath(const char* file)
{
    return qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/drawing/") + QString::fromUtf8(file);
}

// The system's language for as long as it lives (a new drawing takes its code page).
class SystemLanguage {
public:
    explicit SystemLanguage(const char* lcAll) : m_old(qgetenv("LC_ALL")) { qputenv("LC_ALL", lcAll); }
    ~SystemLanguage() { qputenv("LC_ALL", m_old); }
    SystemLanguage(const SystemLanguage&) = delete;
    SystemLanguage& operator=(const SystemLanguage&) = delete;

private:
    QByteArray m_old;
};

inline const char* const kChineseSystems[] = {"zh_TW.UTF-8", "zh_CN.UTF-8"};
inline const char* const kAllSystems[] = {"C", "zh_TW.UTF-8", "zh_CN.UTF-8"};

// Runs a row for each drawing under each system, named in the failures.
template <class Systems>
void ForEachPipeDrawing(const Systems& systems, const std::function<void(const PipeDrawing&)>& row)
{
    for (const char* language : systems) {
        const SystemLanguage system(language);
        for (const PipeDrawing& d : kPipeDrawings) {
            SCOPED_TRACE(std::string(d.file) + " under " + language);
            row(d);
        }
    }
}

// The drawing's texts as ezdxf reads them (pipes.py's lines), "" when it fails.
inline std::string EzdxfPipes(const QString& path)
{
    QProcess p;
    p.setProgram(QStringLiteral(VANTREL_PYTHON3));
    p.setArguments({qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/drawing/pipes.py"), path});
    p.start();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pipes.py failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput().toStdString();
}

// Saves the drawing as DXF and as the host's .dwg, and expects ezdxf to read the texts of both
// as given (the .dwg through the host, written again as DXF).
inline void ExpectSavedPipes(cad::Database& db, const QString& dxf, const std::string& expected)
{
    ASSERT_EQ(db.saveAs(dxf.toStdString()), cad::Es::eOk);
    EXPECT_EQ(EzdxfPipes(dxf), expected);
    const QString dwg = dxf + QStringLiteral(".dwg");
    ASSERT_EQ(db.saveAs(dwg.toStdString()), cad::Es::eOk);
    cad::Database back(false);
    ASSERT_EQ(back.readDwgFile(dwg.toStdString()), cad::Es::eOk);
    ASSERT_EQ(back.saveAs((dwg + QStringLiteral(".dxf")).toStdString()), cad::Es::eOk);
    EXPECT_EQ(EzdxfPipes(dwg + QStringLiteral(".dxf")), expected) << "through the .dwg";
}

}  // namespace pipetest
