// The generated routines run in the host with the module loaded: answers queued for their
// prompts, on a drawing that holds one line. What they draw gets the chosen properties and the
// BOM data, nothing else changes, the system variables come back, also when the drawing command
// is cancelled, and the saved drawing shows the same to another DXF reader.
#include "../support/hosttest.h"
#include "wizardtest.h"
#include "../support/pipedrawings.h"

#include "cad/application.h"
#include "cad/dxf.h"
#include "cad/entitylist.h"
#include "cad/linker.h"
#include "bomwizard/wizardmessagetable.h"
#include "bomwizard/lispgenerator.h"
#include "bar/drawing/bomtag.h"
#include "cad/lisp.h"

#include <QDir>
#include <QProcess>
#include <cmath>
#include <cstring>

using namespace wizardtest;

namespace {

// Read when a test runs: a program started by hand sets VANTREL_BIN's default only after the
// namespace-scope constants are made.
QString Module()
{
    // Runs the generated Lisp routines inside the host. SetUp loads the module, writes each
    // routine's .lsp with its .BOM record beside it, adds one line that must stay unchanged, and
    // sets osmode, elevation and thickness to 0, 0.25 and 0.125. Run loads a routine, queues
    // answers for its prompts and calls it with the folder. NewEntities collects what was drawn
    // after the line, and ExpectTagged compares it with a Tag. RoutineCases, one case per routine,
    // is shared by every test. One test also runs the host program and ezdxf as separate
    // processes.
    return QString::fromLocal8Bit(qgetenv("VANTREL_BIN")) + "/TVTLSYS/TvLumeko.arx";
}

// A group's value, or the given one when the list lacks the group or it holds another kind.
template <class T> T Value(const cad::EntityList& list, int code, T otherwise = {})
{
    // findGroup returns null when the code is absent, and get_if returns null when the group holds
    // another type. Either way the fallback comes back, so a missing group 62 reads as 256 in
    // ExpectTagged.
    const cad::EntityGroup* g = cad::findGroup(list, code);
    const T* v = g ? std::get_if<T>(&g->value) : nullptr;
    return v ? *v : otherwise;
}

// The properties and BOM data expected on every entity one routine draws.
struct Tag {
    const char* layer;
    int color;
    const char* linetype;  // none: the entity keeps its own (ByLayer)
    double thickness;      // -1: the kind has none
    double elevation;      // -1: the kind has none here
    // These three strings are expected in order as 1000 groups after the application name group in
    // the extended data.
    const char* id;
    const char* name;
    const char* memo;
};

class Routines : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The support folder comes from the same environment variable as the module, and TearDown
        // clears it again.
        cad::setSupportFolder(QString::fromLocal8Bit(qgetenv("VANTREL_BIN")) + "/Support/");
        // A failed load ends the test, and the message names the module path that was tried.
        ASSERT_TRUE(cad::loadModule(Module()).ok) << Module().toStdString();
        for (const char* file : {"line", "circle", "arc", "pline", "poly3d", "text"}) {
            WriteAll(Folder() + file + ".lsp", RoutineFixture(QString::fromLatin1(file)));
            // Each routine's .BOM record is copied next to its .lsp under the same base name.
            QFile::copy(DataPath(QStringLiteral("bomwizard/") + file + ".BOM"), Folder() + file + ".BOM");
        }
        // The old line is made before any routine runs, so NewEntities can start after it.
        m_oldLine = AddOldLine();
        SetUserVariables();
    }
    void TearDown() override
    {
        cad::unloadModule(Module(), false, true);
        cad::setSupportFolder({});
        HostTest::TearDown();
    }

    QString Folder() const { return m_dir.path() + u'/'; }

    static cad::ObjectId AddOldLine()
    {
        cad::ObjectId id;
        EXPECT_EQ(cad::entMake({{0, "LINE"}, {10, cad::Point3d(100, 100, 0)}, {11, cad::Point3d(110, 100, 0)}}, &id),
                  cad::Es::eOk);
        return id;
    }
    // After every run the tests expect these three values back, printed as (0 0.25 0.125).
    static void SetUserVariables() { Eval("(setvar \"osmode\" 0) (setvar \"elevation\" 0.25) (setvar \"thickness\" 0.125)"); }
    static QString UserVariables() { return Eval("(list (getvar \"osmode\") (getvar \"elevation\") (getvar \"thickness\"))"); }

    // Returns the printed result, or the word error when evaluation does not end normally; the
    // tests compare calls that give no value against an empty string.
    static QString Eval(const QString& text)
    {
        cad::LispValue v;
        if (cad::evaluateLisp(text, &v) != cad::RTNORM)
            return QStringLiteral("error");
        return v.print();
    }

    // Loads the routine's file and runs it with the answers queued for its prompts.
    void Run(const char* file, const char* function, const QStringList& answers)
    {
        cad::clearCommandLineText();
        ASSERT_NE(Eval("(load \"" + Folder() + file + ".lsp\")"), u"error");
        // The routine's prompts take the answers in order, and any answer left over means a prompt
        // never came.
        cad::queueInput(answers);
        // The routine's one argument is the folder with its trailing slash.
        Eval(QStringLiteral("(%1 \"%2\")").arg(QLatin1String(function), Folder()));
        EXPECT_FALSE(cad::inputStream().hasLines()) << "answers left over";
        // The command line is kept for failure messages before the input queue is emptied for the
        // next run.
        m_output = printed();
        cad::inputStream().clear();
    }

    // The entities after the old line (or all of them), vertices and sequence ends left out.
    std::vector<cad::ObjectId> NewEntities() const
    {
        std::vector<cad::ObjectId> ids;
        // Starting from the old line skips it and everything older. With a null old line, entNext
        // is given an empty id and the loop starts from the drawing's first entity.
        for (cad::ObjectId id = cad::entNext(m_oldLine.isNull() ? cad::ObjectId() : m_oldLine); !id.isNull();
             id = cad::entNext(id)) {
            cad::EntityList list;
            cad::entGet(id, list);
            const std::string type = Value<std::string>(list, 0);
            // VERTEX and SEQEND records follow a POLYLINE, so leaving them out gives one id per
            // object drawn.
            if (type != "VERTEX" && type != "SEQEND" && id != m_oldLine)
                ids.push_back(id);
        }
        return ids;
    }
    static QStringList Types(const std::vector<cad::ObjectId>& ids)
    {
        QStringList types;
        for (cad::ObjectId id : ids) {
            cad::EntityList list;
            cad::entGet(id, list);
            types << QString::fromStdString(Value<std::string>(list, 0));
        }
        return types;
    }

    static void ExpectTagged(cad::ObjectId id, const Tag& tag)
    {
        cad::EntityList list;
        // Only the extended data registered under that one application is fetched, so the list
        // ends with the -3 marker and its groups.
        ASSERT_EQ(cad::entGet(id, list, {"VANTREL"}), cad::Es::eOk);
        SCOPED_TRACE(Value<std::string>(list, 0));
        EXPECT_EQ(Value<std::string>(list, 8), tag.layer);
        EXPECT_EQ(Value<int32_t>(list, 62, 256), tag.color);  // no group: ByLayer
        EXPECT_EQ(Value<std::string>(list, 6), tag.linetype ? tag.linetype : "");
        // A thickness of -1 marks a kind that has none, so the check is skipped.
        if (tag.thickness >= 0) {
            EXPECT_DOUBLE_EQ(Value<double>(list, 39), tag.thickness);
        }
        if (tag.elevation != -1) {
            // Elevation is read from group 38 when it exists, otherwise from the z of point 10.
            const double z = cad::findGroup(list, 38) ? Value<double>(list, 38) : Value<cad::Point3d>(list, 10).z;
            EXPECT_DOUBLE_EQ(z, tag.elevation);
        }
        // Everything after the -3 marker must equal the expected list exactly, so any extra
        // extended data fails the check.
        auto xdata = std::find_if(list.begin(), list.end(), [](const cad::EntityGroup& g) { return g.code == -3; });
        ASSERT_NE(xdata, list.end()) << "no extended data";
        const cad::EntityList expected = {{1001, "VANTREL"}, {1000, tag.id}, {1000, tag.name}, {1000, tag.memo}};
        EXPECT_EQ(cad::EntityList(xdata + 1, list.end()), expected);
    }

    // Null when a test works on a new or opened drawing, which makes NewEntities list every
    // entity.
    cad::ObjectId m_oldLine;
    QTemporaryDir m_dir;
    QString m_output;  // the command line of the last run
};

// One routine: its file and function, the answers to its prompts, the entity types it must add in
// order, and the Tag each of them must carry.
struct RoutineCase {
    const char* file;
    const char* function;
    QStringList answers;
    QStringList types;
    Tag tag;
};

const std::vector<RoutineCase>& RoutineCases()
{
    // Built once and shared by all tests and the host script. Later tests pick cases by position:
    // 0 is line, 3 is pline and 4 is poly3d. A null linetype means no group 6 is expected, and -1
    // skips the thickness or elevation check.
    static const std::vector<RoutineCase> cases = {
        {"line", "drawpipe", {"0,0", "10,0", "0,10", ""}, {"LINE", "LINE"},
         {"PIPE", 1, "DASHED", 0.5, 2, "P-100", "Steel pipe", "DN 50"}},
        {"circle", "drawhole", {"5,5"}, {"CIRCLE"}, {"HOLES", 256, "CENTER", 0, 0, "H-10", "Hole", ""}},
        {"arc", "drawbend", {"0,0", "10,0", "5"}, {"ARC"}, {"BENDS", 3, "HIDDEN", 1.25, -3, "B-7", "Bend 90", "long radius"}},
        {"pline", "drawduct", {"0,0", "10,0", "10,10", ""}, {"LWPOLYLINE"},
         {"DUCT", 5, nullptr, 0, 0, "D-2", "Duct", "galvanised"}},
        {"poly3d", "drawcable", {"0,0,0", "10,0,5", ""}, {"POLYLINE"},
         {"CABLE", 6, "PHANTOM", -1, -1, "C-3", "Cable", ""}},
        {"text", "drawlabel", {"20,20"}, {"TEXT"}, {"NOTES", 0, "Continuous", 0, 0, "T-1", "Label", ""}},
    };
    return cases;
}

}  // namespace

TEST_F(Routines, EachRoutineTagsWhatItDrewAndOnlyThat)
{
    // The old line is fetched with all its extended data, so any change a routine makes to it
    // shows.
    cad::EntityList oldLine;
    cad::entGet(m_oldLine, oldLine, {"*"});
    for (const RoutineCase& c : RoutineCases()) {
        SCOPED_TRACE(c.file);
        Run(c.file, c.function, c.answers);
        const std::vector<cad::ObjectId> ids = NewEntities();
        EXPECT_EQ(Types(ids), c.types) << m_output.toStdString();
        for (cad::ObjectId id : ids)
            ExpectTagged(id, c.tag);
        EXPECT_EQ(UserVariables(), u"(0 0.25 0.125)");
        cad::EntityList now;
        cad::entGet(m_oldLine, now, {"*"});
        EXPECT_EQ(now, oldLine);
        // Drawn entities are deleted, so the next routine's NewEntities holds only its own.
        for (cad::ObjectId id : ids)
            cad::entDel(id);
    }
}

// A routine given a folder that is not a text warns and draws nothing; given a folder without its
// BOM record file, it prints one warning and draws, and what it drew carries no BOM data; given
// the folder of its record, it draws, tags and prints no value of its own.
TEST_F(Routines, ARoutineWithoutItsRecordDrawsUntaggedAndWithoutAFolderDrawsNothing)
{
    QTemporaryDir empty;
    const QString noFolder = g_wizardMessageTable.Get(CWizardMessageTable::NoBomFolder);
    const QString noFile = g_wizardMessageTable.Get(CWizardMessageTable::NoBomFile);
    const QString quote = QStringLiteral("\"");
    // nil and a number are not texts, so the routine draws nothing. An empty folder, and this
    // folder without its trailing slash, both count as lacking the record. Only the folder with
    // its slash finds it.
    const struct {
        QString argument;
        QString warning;  // none: no warning
        bool drawn;
        bool tagged;
    } arguments[] = {
        {QStringLiteral("nil"), noFolder, false, false},
        {QStringLiteral("5"), noFolder, false, false},
        {quote + empty.path() + "/" + quote, noFile, true, false},
        {quote + Folder().chopped(1) + quote, noFile, true, false},
        {quote + Folder() + quote, QString(), true, true},
    };
    for (const RoutineCase& c : RoutineCases()) {
        SCOPED_TRACE(c.file);
        ASSERT_NE(Eval("(load \"" + Folder() + c.file + ".lsp\")"), u"error");
        for (const auto& a : arguments) {
            SCOPED_TRACE(a.argument.toStdString());
            cad::clearCommandLineText();
            cad::queueInput(c.answers);
            // Every argument form leaves the routine with no value of its own to return.
            EXPECT_EQ(Eval(QStringLiteral("(%1 %2)").arg(QLatin1String(c.function), a.argument)), u"");
            // When nothing is drawn the queued answers stay unread, so leftover input marks the
            // cases that draw nothing.
            EXPECT_EQ(cad::inputStream().hasLines(), !a.drawn);
            cad::inputStream().clear();
            const QString output = printed();
            for (const QString& warning : {noFolder, noFile}) {
                // Each warning is printed on its own line followed by the record file's name, and
                // only the expected warning may appear, exactly once.
                const QString line = "\n" + warning + ": " + c.file + ".BOM";
                EXPECT_EQ(output.count(line), warning == a.warning ? 1 : 0) << output.toStdString();
            }
            const std::vector<cad::ObjectId> ids = NewEntities();
            EXPECT_EQ(Types(ids), a.drawn ? c.types : QStringList());
            for (cad::ObjectId id : ids) {
                if (a.tagged) {
                    ExpectTagged(id, c.tag);
                } else {
                    cad::EntityList list;
                    cad::entGet(id, list, {"VANTREL"});
                    // An untagged entity still gets the chosen layer but no extended data.
                    EXPECT_EQ(Value<std::string>(list, 8), c.tag.layer);
                    EXPECT_EQ(cad::findGroup(list, -3), nullptr);
                }
                cad::entDel(id);
            }
            EXPECT_EQ(UserVariables(), u"(0 0.25 0.125)");
        }
    }
}

TEST_F(Routines, InTheHostProgramWithAScriptAndReadBackByEzdxf)
{
    // The same as a person's script in cadhost: a drawing with one line, the routines loaded
    // and run with their answers, the drawing saved as DXF and read by another program.
    QByteArray script = "(entmake (list (cons 0 \"LINE\") (list 10 100.0 100.0 0.0) (list 11 110.0 100.0 0.0)))\n"
                        "(setvar \"osmode\" 0)\n(setvar \"elevation\" 0.25)\n(setvar \"thickness\" 0.125)\n";
    // The script follows the fixture: the line and the three variables first, then for each
    // routine its load, its call with the folder, and one line per answer.
    for (const RoutineCase& c : RoutineCases()) {
        script += "(load \"" + Folder().toUtf8() + c.file + ".lsp\")\n";
        script += QByteArray("(") + c.function + " \"" + Folder().toUtf8() + "\")\n";
        for (const QString& answer : c.answers)
            script += answer.toUtf8() + "\n";
    }
    // A folder without the circle's record: drawn, with a warning and no BOM data.
    QTemporaryDir empty;
    // drawhole is called on a folder without its record, so one warning and an untagged circle are
    // expected as the last entity.
    script += "(drawhole \"" + empty.path().toUtf8() + "/\")\n5,5\n";
    script += "(princ (list (getvar \"osmode\") (getvar \"elevation\") (getvar \"thickness\")))\n";
    // SAVEAS takes the path from the next script line, and QUIT then ends the host.
    script += "SAVEAS\n" + Folder().toUtf8() + "out.dxf\nQUIT\n";
    WriteAll(Folder() + "run.scr", script);
    QProcess host;
    host.start(QString::fromLocal8Bit(qgetenv("VANTREL_BIN")) + "/cadhost",
               {"--headless", "--load", Module(), "--script", Folder() + "run.scr"});
    // The host is given two minutes to run the whole script.
    ASSERT_TRUE(host.waitForFinished(120000));
    const QString output = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
    EXPECT_TRUE(output.contains(u"(0 0.25 0.125)")) << output.toStdString();
    EXPECT_EQ(output.count(g_wizardMessageTable.Get(CWizardMessageTable::NoBomFile) + ": circle.BOM"), 1)
        << output.toStdString();

    QProcess python;
    // For each model space entity in drawing order, the script prints its type, layer, colour,
    // linetype, thickness, the application's extended data strings and a TEXT's text, separated by
    // |. Missing properties print ezdxf's defaults of 256, BYLAYER and 0.
    python.start(QStringLiteral(VANTREL_PYTHON3), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    x = [v for _, v in e.get_xdata('VANTREL')] if e.has_xdata('VANTREL') else []
    t = e.dxf.text if e.dxftype() == 'TEXT' else ''
    print(e.dxftype(), e.dxf.layer, e.dxf.get('color', 256), e.dxf.get('linetype', 'BYLAYER'),
          e.dxf.get('thickness', 0), x, t, sep='|')
)"), Folder() + "out.dxf"});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardError()), u"");
    // The old line comes first, with no tag. The 3D polyline reads thickness 0 by default, and the
    // last circle, from the folder without its record, has no data.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              "LINE|0|256|BYLAYER|0|[]|\n"
              "LINE|PIPE|1|DASHED|0.5|['P-100', 'Steel pipe', 'DN 50']|\n"
              "LINE|PIPE|1|DASHED|0.5|['P-100', 'Steel pipe', 'DN 50']|\n"
              "CIRCLE|HOLES|256|CENTER|0|['H-10', 'Hole', '']|\n"
              "ARC|BENDS|3|HIDDEN|1.25|['B-7', 'Bend 90', 'long radius']|\n"
              "LWPOLYLINE|DUCT|5|BYLAYER|0|['D-2', 'Duct', 'galvanised']|\n"
              "POLYLINE|CABLE|6|PHANTOM|0|['C-3', 'Cable', '']|\n"
              "TEXT|NOTES|0|Continuous|0|['T-1', 'Label', '']|He said \"go\"\n"
              "CIRCLE|HOLES|256|CENTER|0|[]|\n")
        << output.toStdString();
}

TEST_F(Routines, OnAnEmptyDrawingNoHelperLineIsLeft)
{
    for (const RoutineCase& c : RoutineCases()) {
        SCOPED_TRACE(c.file);
        // Each routine starts on a fresh drawing with no old line, so a helper entity left behind
        // would show among the new types.
        cad::documentManager().closeAllDocuments();
        cad::documentManager().createNewDocument();
        m_oldLine = {};
        // The three variables are set again on the new document before the run compares them.
        SetUserVariables();
        Run(c.file, c.function, c.answers);
        EXPECT_EQ(Types(NewEntities()), c.types);
        EXPECT_EQ(UserVariables(), u"(0 0.25 0.125)");
    }
}

TEST_F(Routines, ACancelledCommandStillRestoresAndTags)
{
    // Escape at the first prompt: nothing drawn, nothing left, the variables back.
    for (const RoutineCase& c : RoutineCases()) {
        // Files starting with p are pline and poly3d; those are cancelled in their own test below.
        if (QByteArray(c.file).startsWith("p"))
            continue;  // the polyline's reactors: below
        SCOPED_TRACE(c.file);
        // ^C as the first answer cancels the routine at its first prompt.
        Run(c.file, c.function, {"^C"});
        EXPECT_TRUE(NewEntities().empty());
        EXPECT_EQ(UserVariables(), u"(0 0.25 0.125)");
    }
    // Escape after two segments: both are tagged.
    Run("line", "drawpipe", {"0,0", "10,0", "10,10", "^C"});
    const std::vector<cad::ObjectId> ids = NewEntities();
    ASSERT_EQ(Types(ids), QStringList({"LINE", "LINE"}));
    for (cad::ObjectId id : ids)
        ExpectTagged(id, RoutineCases()[0].tag);
    EXPECT_EQ(UserVariables(), u"(0 0.25 0.125)");
}

TEST_F(Routines, LineUndoGoesBackOnePointAtATime)
{
    // Four points give three segments, and the two U answers remove two of them; one more point
    // and the final empty answer leave two LINE entities.
    Run("line", "drawpipe", {"0,0", "10,0", "20,0", "30,0", "U", "U", "5,10", ""});
    const std::vector<cad::ObjectId> ids = NewEntities();
    ASSERT_EQ(ids.size(), 2u) << m_output.toStdString();
    cad::EntityList second;
    cad::entGet(ids[1], second);
    const cad::Point3d start = Value<cad::Point3d>(second, 10);
    const cad::Point3d end = Value<cad::Point3d>(second, 11);
    EXPECT_DOUBLE_EQ(start.x, 5);  // the first segment's end
    EXPECT_DOUBLE_EQ(start.y, 0);
    EXPECT_NEAR(std::hypot(end.x - start.x, end.y - start.y), 5, 1e-9);
}

TEST_F(Routines, PolylineRoutinesTagTheirOwnAndIgnoreOtherCommands)
{
    // Both files loaded, each routine still tags with its own settings.
    ASSERT_NE(Eval("(load \"" + Folder() + "pline.lsp\")"), u"error");
    Run("poly3d", "drawcable", {"0,0,0", "10,0,5", ""});
    // 'ZOOM runs as a transparent command in the middle of the polyline, E answers it, and the
    // polyline then goes on.
    Run("pline", "drawduct", {"0,0", "10,0", "'ZOOM", "E", "10,10", ""});
    const std::vector<cad::ObjectId> ids = NewEntities();
    ASSERT_EQ(Types(ids), QStringList({"POLYLINE", "LWPOLYLINE"}));
    ExpectTagged(ids[0], RoutineCases()[4].tag);
    ExpectTagged(ids[1], RoutineCases()[3].tag);
    EXPECT_EQ(UserVariables(), u"(0 0.25 0.125)");
    // A command after the polyline's end changes nothing.
    Run("pline", "drawduct", {"0,0", "20,0", ""});
    // A LINE drawn after the routine has ended must get no extended data, so nothing the routine
    // left behind tags later commands.
    Eval("(command \"LINE\" \"0,50\" \"10,50\" \"\")");
    EXPECT_EQ(Types(NewEntities()), QStringList({"POLYLINE", "LWPOLYLINE", "LWPOLYLINE", "LINE"}));
    cad::EntityList line;
    cad::entGet(NewEntities().back(), line, {"VANTREL"});
    EXPECT_EQ(cad::findGroup(line, -3), nullptr);
    EXPECT_EQ(UserVariables(), u"(0 0.25 0.125)");
}

TEST_F(Routines, ModuleFunctions)
{
    // A wrong call prints the host's line and gives no value; arguments after the second are
    // ignored.
    const struct {
        const char* call;
        const char* line;
    } wrong[] = {
        {"(lumeko)", "error: too few arguments\n"},
        {"(lumeko \"/x/y.lsp\")", "error: too few arguments\n"},
        {"(lumeko 1 \"fn\")", "error: bad argument type\n"},
        {"(lumeko 1 \"fn\" \"more\")", "error: bad argument type\n"},
        {"(lumeko \"/x/y.lsp\" 'fn)", "error: bad argument type\n"},
        {"(lumeko \"/x/y.lsp\" '(1 2))", "error: bad argument type\n"},
        {"(lumeko '(\"/x/y.lsp\" \"fn\"))", "error: too few arguments\n"},
    };
    for (const auto& c : wrong) {
        cad::clearCommandLineText();
        EXPECT_EQ(Eval(QString::fromLatin1(c.call)), u"") << c.call;
        EXPECT_EQ(printed(), QString::fromLatin1(c.line)) << c.call;
    }
    // Arguments of the right types that fail the checks return -1 and print nothing, even with
    // more arguments after the second.
    EXPECT_EQ(Eval("(lumeko \"/x/y.lsp\" \"two words\")"), u"-1");
    EXPECT_EQ(Eval("(lumeko \"x/y.lsp\" \"fn\")"), u"-1");
    cad::clearCommandLineText();
    EXPECT_EQ(Eval("(lumeko \"x/y.lsp\" \"fn\" \"more\" 5)"), u"-1");
    EXPECT_EQ(printed(), u"");
    // Called with no argument, tvxdatafileread gives no value. A record that exists reads as three
    // 1000 groups, and a missing file as three empty strings.
    EXPECT_EQ(Eval("(tvxdatafileread)"), u"");
    EXPECT_EQ(Eval("(tvxdatafileread \"" + Folder() + "line.BOM\")"),
              u"((1000 . \"P-100\") (1000 . \"Steel pipe\") (1000 . \"DN 50\"))");
    EXPECT_EQ(Eval("(tvxdatafileread \"" + Folder() + "none.BOM\")"), u"((1000 . \"\") (1000 . \"\") (1000 . \"\"))");

    // A linetype goes into every open drawing; the current one stays current.
    cad::Document* first = cad::curDoc();
    cad::Document* second = cad::documentManager().createNewDocument();
    cad::documentManager().activateDocument(first);
    // Without a file name the linetype is not loaded: the result is -1 and the table has no entry.
    EXPECT_EQ(Eval("(tvloadltype \"DASHED\")"), u"-1");
    EXPECT_EQ(Eval("(tblsearch \"LTYPE\" \"DASHED\")"), u"nil");
    // With acad.lin the result is 1, both open drawings get the linetype, and the first drawing
    // stays current.
    EXPECT_EQ(Eval("(tvloadltype \"DASHED\" \"acad.lin\")"), u"1");
    EXPECT_EQ(cad::curDoc(), first);
    for (cad::Document* doc : {first, second}) {
        cad::documentManager().activateDocument(doc);
        EXPECT_NE(Eval("(tblsearch \"LTYPE\" \"DASHED\")"), u"nil");
    }
}

TEST_F(Routines, EveryCircleAndArcOptionStringDraws)
{
    // Two lines at right angles for the tangent circles.
    ASSERT_EQ(cad::entMake({{0, "LINE"}, {10, cad::Point3d(0, 0, 0)}, {11, cad::Point3d(20, 0, 0)}}), cad::Es::eOk);
    ASSERT_EQ(cad::entMake({{0, "LINE"}, {10, cad::Point3d(0, 0, 0)}, {11, cad::Point3d(0, 20, 0)}}), cad::Es::eOk);
    // Each option string forms the tail of a CIRCLE or ARC command, and radius is the value group
    // 40 must hold. For example, mode 1 fixed at 10 draws radius 5, and with 8 typed draws radius
    // 4.
    const struct {
        const char* command;
        QString options;
        QStringList answers;
        double radius;
    } cases[] = {
        {"circle", CircleOptionString(0, true, 2), {"5,5"}, 2},
        {"circle", CircleOptionString(0, false, 2), {"5,5", "3"}, 3},
        {"circle", CircleOptionString(1, true, 10), {"5,5"}, 5},
        {"circle", CircleOptionString(1, false, 10), {"5,5", "8"}, 4},
        {"circle", CircleOptionString(2, true, 1), {"0,30", "10,30"}, 5},
        {"circle", CircleOptionString(3, false, 1), {"0,30", "10,30", "5,35"}, 5},
        {"circle", CircleOptionString(4, true, 2), {"10,0", "0,10"}, 2},
        {"circle", CircleOptionString(4, false, 2), {"10,0", "0,10", "3"}, 3},
        {"arc", ArcOptionString(0), {"30,0", "35,5", "40,0"}, 5},
        {"arc", ArcOptionString(1), {"40,0", "30,0", "30,10"}, 10},
        {"arc", ArcOptionString(2), {"40,0", "30,0", "90"}, 10},
        {"arc", ArcOptionString(3), {"40,0", "30,0", "10"}, 10},
        {"arc", ArcOptionString(4), {"40,0", "20,0", "180"}, 10},
        {"arc", ArcOptionString(5), {"40,0", "20,0", "40,10"}, 10},
        {"arc", ArcOptionString(6), {"40,0", "20,0", "10"}, 10},
        {"arc", ArcOptionString(7), {"30,0", "40,0", "30,10"}, 10},  // "s" at a point prompt: refused
        {"arc", ArcOptionString(8), {"30,0", "40,0", "90"}, 10},
        {"arc", ArcOptionString(9), {"30,0", "40,0", "10"}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.toStdString());
        cad::clearCommandLineText();
        // The drawing's last entity before and after the command shows whether anything was made.
        const cad::ObjectId before = cad::entLast();
        cad::queueInput(c.answers);
        Eval(QStringLiteral("(command \"%1\" %2)").arg(QLatin1String(c.command), c.options));
        EXPECT_FALSE(cad::inputStream().hasLines()) << printed().toStdString();
        cad::inputStream().clear();
        const cad::ObjectId made = cad::entLast();
        ASSERT_NE(made, before) << printed().toStdString();
        cad::EntityList list;
        cad::entGet(made, list);
        EXPECT_EQ(Value<std::string>(list, 0), QByteArray(c.command).toUpper().toStdString());
        // Group 40 holds the radius for both circles and arcs.
        EXPECT_NEAR(Value<double>(list, 40), c.radius, 1e-9) << printed().toStdString();
    }
}

TEST_F(Routines, TextsReachTheDrawingAsTyped)
{
    const QByteArray commonLisp = CommonLispText();
    ASSERT_FALSE(commonLisp.isEmpty());
    // Quotes, backslashes, percent signs and a semicolon must reach the TEXT unchanged, and a word
    // between percent signs in the layer name stays as typed too.
    for (const char* typed : {"He said \"go\"", "C:\\temp\\", "%LMLAYER% 100%", "%LTOSNAP% ; (princ)"}) {
        SCOPED_TRACE(typed);
        WizardSettings s;
        s.command = kCommandText;
        s.layer = QStringLiteral("%LMCOLOR% pipes");
        s.text.text = QString::fromUtf8(typed);
        // The routine is generated from settings here, not taken from a fixture, and names
        // text.BOM as its record.
        WriteAll(Folder() + "t.lsp", GenerateLispFile(s, QStringLiteral("drawtext"), QStringLiteral("text.BOM"), commonLisp));
        Run("t", "drawtext", {"20,20"});
        const std::vector<cad::ObjectId> ids = NewEntities();
        ASSERT_EQ(Types(ids), QStringList({"TEXT"})) << m_output.toStdString();
        cad::EntityList list;
        cad::entGet(ids[0], list);
        EXPECT_EQ(Value<std::string>(list, 1), typed);
        EXPECT_EQ(Value<std::string>(list, 8), "%LMCOLOR% pipes");
        cad::entDel(ids[0]);
    }
}

// A routine on a new Chinese layer with Chinese BOM data, run on the same Chinese drawing in four
// code pages under Chinese systems: ezdxf reads the layer and the data back as their characters
// (阀, which Big5 lacks, as a \U+ sequence there).
TEST_F(Routines, OnAChineseLayerWithChineseDataInEveryCodePage)
{
    using namespace pipetest;
    const QByteArray commonLisp = CommonLispText();
    ASSERT_FALSE(commonLisp.isEmpty());
    // For each drawing, TearDown then SetUp reload the module and rewrite the fixture files. The
    // old line SetUp adds goes away when the documents close, so m_oldLine is cleared.
    ForEachPipeDrawing(kChineseSystems, [&](const PipeDrawing& d) {
        TearDown();
        SetUp();
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(PipePath(d.file)));
        m_oldLine = {};
        WizardSettings s;
        s.command = kCommandLine;
        s.layer = QStringLiteral("給水管線");
        WriteAll(Folder() + "pipe.lsp", GenerateLispFile(s, QStringLiteral("drawpipe"), QStringLiteral("pipe.BOM"), commonLisp));
        ASSERT_TRUE(WriteBomRecordFile(Folder() + "pipe.BOM", MakeBomTag("P閥9", QStringLiteral("給水管"), "鋼 阀")));
        Run("pipe", "drawpipe", {"0,20", "10,20", ""});
        // The expected dump is the code page line, the drawing's pipes, then the new tagged LINE,
        // with the new layer inserted right after the existing LAYER 管線 line.
        std::string expected = std::string("CODEPAGE ") + d.codePage + "\n" + kPipes + "LINE 給水管線 VANTREL P閥9|給水管|鋼 阀\n";
        expected.insert(expected.find("LAYER 管線\n") + std::strlen("LAYER 管線\n"), "LAYER 給水管線\n");
        SCOPED_TRACE(m_output.toStdString());
        // Each drawing is saved under its own name, and ExpectSavedPipes compares what is read
        // back with the expected dump.
        ExpectSavedPipes(*cad::curDoc()->database(), Folder() + "routine-" + QString::fromUtf8(d.file), expected);
    });
}
