// Entity lists: entget, entmake, entmod, entdel, entnext into the parts of complex entities,
// handles, symbol tables, and the same service from C++.
#include "lisptest.h"

#include "cad/entities.h"
#include "cad/entitylist.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

class Entities : public LispTest {
protected:
    cad::Database& db() { return *cad::curDoc()->database(); }

    cad::ObjectId append(std::unique_ptr<cad::Entity> e, cad::ObjectId owner = {})
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::BlockTableRecord> block(owner.isNull() ? db().modelSpaceId() : owner, cad::OpenMode::ForWrite);
        cad::ObjectId id;
        EXPECT_EQ(block->appendAcDbEntity(id, e.get()), cad::Es::eOk);
        e.release()->close();
        return id;
    }
    cad::ObjectId line(double x0, double y0, double x1, double y1)
    {
        return append(std::make_unique<cad::Line>(cad::Point3d(x0, y0), cad::Point3d(x1, y1)));
    }
    // A block "B" holding a line, and a reference to it with the attributes of the tags given.
    cad::ObjectId referenceWithAttributes(const QStringList& tags)
    {
        cad::ObjectId block;
        const cad::DocumentLock lock(cad::curDoc());
        {
            cad::ObjectPtr<cad::BlockTable> table(db().blockTableId(), cad::OpenMode::ForWrite);
            auto rec = std::make_unique<cad::BlockTableRecord>();
            rec->setName("B");
            EXPECT_EQ(table->add(block, rec.get()), cad::Es::eOk);
            rec.release()->close();
        }
        append(std::make_unique<cad::Line>(cad::Point3d(0, 0), cad::Point3d(1, 0)), block);
        append(std::make_unique<cad::Circle>(cad::Point3d(0, 0), cad::Vector3d::kZAxis, 1), block);
        const cad::ObjectId ref = append(std::make_unique<cad::BlockReference>(cad::Point3d(5, 5), block));
        cad::ObjectPtr<cad::BlockReference> r(ref, cad::OpenMode::ForWrite);
        for (const QString& tag : tags) {
            auto a = std::make_unique<cad::Attribute>(cad::Point3d(5, 5), "value", tag.toStdString(), 1.0);
            EXPECT_EQ(r->appendAttribute(a.get()), cad::Es::eOk);
            a.release()->close();
        }
        return ref;
    }
    cad::ObjectId polyline2d(int vertices)
    {
        auto pl = std::make_unique<cad::Polyline2d>();
        for (int i = 0; i < vertices; ++i)
            pl->appendVertex({double(i), double(i * i)});
        return append(std::move(pl));
    }
    // Lisp that names the entity.
    static QString name(cad::ObjectId id)
    {
        return QStringLiteral("(handent \"%1\")").arg(QString::number(id.handle(), 16).toUpper());
    }
};

}  // namespace

TEST_F(Entities, EntgetGivesTheFileGroupsWithPointsAsOneGroup)
{
    const cad::ObjectId id = line(1, 2, 4, 6);
    const QString e = name(id);
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 0 (entget %1)))").arg(e)), QStringLiteral("\"LINE\""));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 10 (entget %1)))").arg(e)), QStringLiteral("(1.0 2.0 0.0)"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 11 (entget %1)))").arg(e)), QStringLiteral("(4.0 6.0 0.0)"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 5 (entget %1)))").arg(e)),
              QStringLiteral("\"%1\"").arg(QString::number(id.handle(), 16).toUpper()));
    EXPECT_EQ(value(QStringLiteral("(mapcar 'car (entget %1))").arg(e)), QStringLiteral("(-1 0 330 5 100 8 100 10 11)"));
    EXPECT_EQ(value(QStringLiteral("(equal (cdr (assoc -1 (entget %1))) %1)").arg(e)), QStringLiteral("T"));
    EXPECT_EQ(value(QStringLiteral("(equal (cdr (assoc 330 (entget %1))) (cdr (assoc -2 (tblsearch \"BLOCK\" \"*Model_Space\"))))").arg(e)),
              QStringLiteral("nil"));  // model space is no block of the table's search
    EXPECT_EQ(value(QStringLiteral("(entget (handent \"FFFF\"))")), QStringLiteral("error"));
    EXPECT_EQ(value(QStringLiteral("(handent \"FFFF\")")), QStringLiteral("nil"));
}

TEST_F(Entities, EntmakeUsesTheCurrentLayerAndMakesAMissingOne)
{
    ASSERT_EQ(value(QStringLiteral("(entmake (list (cons 0 \"line\") (list 10 0.0 0.0 0.0) (list 11 3 4 0)))")),
              QStringLiteral("((0 . \"line\") (10 0.0 0.0 0.0) (11 3 4 0))"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 8 (entget (entlast))))")), QStringLiteral("\"0\""));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 11 (entget (entlast))))")), QStringLiteral("(3.0 4.0 0.0)"));
    EXPECT_EQ(value(QStringLiteral("(tblsearch \"layer\" \"PIPES\")")), QStringLiteral("nil"));
    value(QStringLiteral("(entmake '((0 . \"CIRCLE\") (8 . \"PIPES\") (10 1.0 1.0 0.0) (40 . 2.5)))"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 40 (entget (entlast))))")), QStringLiteral("2.5"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 2 (tblsearch \"layer\" \"pipes\")))")), QStringLiteral("\"PIPES\""));
    // Kinds that are not made from one list, and lists that are no entities.
    EXPECT_EQ(value(QStringLiteral("(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))")), QStringLiteral("nil"));
    EXPECT_EQ(value(QStringLiteral("(entmake '((0 . \"NOSUCH\")))")), QStringLiteral("nil"));
    EXPECT_EQ(value(QStringLiteral("(entmake '((8 . \"0\")))")), QStringLiteral("nil"));
    EXPECT_EQ(errorOf(QStringLiteral("(entmake '((0 . \"LINE\") (10 . 5)))")), QStringLiteral("bad DXF group: (10 . 5)"));
    // Numbers that no drawing holds (infinite, no number) are refused, as a file's are: nothing is made.
    const QString last = value(QStringLiteral("(entlast)"));
    for (const char* point : {"1e999 0 0", "0 (- 1e999) 0", "0 0 (- 1e999 1e999)"})
        EXPECT_EQ(value(QStringLiteral("(entmake (list '(0 . \"LINE\") (list 10 %1) '(11 1.0 1.0 0.0)))").arg(point)),
                  QStringLiteral("nil"))
            << point;
    EXPECT_EQ(value(QStringLiteral("(entmake (list '(0 . \"CIRCLE\") '(10 0.0 0.0 0.0) (cons 40 1e999)))")),
              QStringLiteral("nil"));
    EXPECT_EQ(value(QStringLiteral("(entlast)")), last);
}

TEST_F(Entities, EntmodChangesAllOrSomeGroupsAndFailsWithoutChangingAnything)
{
    const QString e = name(line(0, 0, 10, 0));
    // Whole lists, as the routines build them from entget.
    EXPECT_NE(value(QStringLiteral("(entmod (append (subst '(8 . \"WALLS\") (assoc 8 (entget %1)) (entget %1)) '((62 . 1))))").arg(e)),
              QStringLiteral("nil"));
    EXPECT_EQ(value(QStringLiteral("(list (cdr (assoc 8 (entget %1))) (cdr (assoc 62 (entget %1))))").arg(e)),
              QStringLiteral("(\"WALLS\" 1)"));
    // A list of a few groups changes those.
    EXPECT_NE(value(QStringLiteral("(entmod (list (cons -1 %1) '(11 20.0 5.0 0.0)))").arg(e)), QStringLiteral("nil"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 11 (entget %1)))").arg(e)), QStringLiteral("(20.0 5.0 0.0)"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 8 (entget %1)))").arg(e)), QStringLiteral("\"WALLS\""));
    // A linetype the drawing lacks, an application that is not registered, another type: refused.
    const QString before = value(QStringLiteral("(entget %1)").arg(e));
    for (const QString& bad :
         {QStringLiteral("(entmod (append (entget %1) '((6 . \"DASHED\") (8 . \"OTHER\"))))"),
          QStringLiteral("(entmod (append (entget %1) '((8 . \"OTHER\") (-3 (\"NOAPP\" (1000 . \"x\"))))))"),
          QStringLiteral("(entmod (subst '(0 . \"ARC\") '(0 . \"LINE\") (entget %1)))")}) {
        EXPECT_EQ(value(bad.arg(e)), QStringLiteral("nil")) << bad.toStdString();
        EXPECT_EQ(value(QStringLiteral("(entget %1)").arg(e)), before);
    }
    EXPECT_EQ(value(QStringLiteral("(entmod (append (entget %1) '((6 . \"Continuous\"))))").arg(e)).isEmpty(), false);
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 6 (entget %1)))").arg(e)), QStringLiteral("\"Continuous\""));
}

TEST_F(Entities, ExtendedDataByApplication)
{
    const QString e = name(line(0, 0, 1, 0));
    EXPECT_EQ(value(QStringLiteral("(regapp \"VANTREL\")")), QStringLiteral("\"VANTREL\""));
    EXPECT_EQ(value(QStringLiteral("(regapp \"VANTREL\")")), QStringLiteral("nil"));  // there already
    EXPECT_EQ(value(QStringLiteral("(regapp \"OTHER\")")), QStringLiteral("\"OTHER\""));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 2 (tblsearch \"APPID\" \"vantrel\")))")), QStringLiteral("\"VANTREL\""));
    value(QStringLiteral("(entmod (append (entget %1) '((-3 (\"OTHER\" (1070 . 7)) (\"VANTREL\" (1000 . \"P-1\") (1000 . \"Pipe\") (1000 . \"\"))))))").arg(e));
    EXPECT_EQ(value(QStringLiteral("(assoc -3 (entget %1))").arg(e)), QStringLiteral("nil"));
    EXPECT_EQ(value(QStringLiteral("(assoc -3 (entget %1 '(\"VANTREL\")))").arg(e)),
              QStringLiteral("(-3 (\"VANTREL\" (1000 . \"P-1\") (1000 . \"Pipe\") (1000 . \"\")))"));
    EXPECT_EQ(value(QStringLiteral("(assoc -3 (entget %1 '(\"*\")))").arg(e)),
              QStringLiteral("(-3 (\"OTHER\" (1070 . 7)) (\"VANTREL\" (1000 . \"P-1\") (1000 . \"Pipe\") (1000 . \"\")))"));
    // A new part replaces the application's part only.
    value(QStringLiteral("(entmod (append (entget %1) '((-3 (\"VANTREL\" (1000 . \"P-2\"))))))").arg(e));
    EXPECT_EQ(value(QStringLiteral("(assoc -3 (entget %1 '(\"V*\" \"OTHER\")))").arg(e)),
              QStringLiteral("(-3 (\"OTHER\" (1070 . 7)) (\"VANTREL\" (1000 . \"P-2\")))"));
}

TEST_F(Entities, EntnextWalksIntoAttributesVerticesAndSequenceEnds)
{
    line(0, 0, 1, 1);
    const cad::ObjectId ref = referenceWithAttributes({"A", "B"});
    const cad::ObjectId pl = polyline2d(3);
    const cad::ObjectId erased = line(2, 2, 3, 3);
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::Entity> e(erased, cad::OpenMode::ForWrite);
        e->erase();
    }
    append(std::make_unique<cad::Text>(cad::Point3d(0, 0), "t", 1.0));
    EXPECT_EQ(value(QStringLiteral("(setq e (entnext) l nil)"
                                   "(while e (setq l (cons (cdr (assoc 0 (entget e))) l) e (entnext e)))"
                                   "(reverse l)")),
              QStringLiteral("(\"LINE\" \"INSERT\" \"ATTRIB\" \"ATTRIB\" \"SEQEND\" \"POLYLINE\" \"VERTEX\" \"VERTEX\" "
                             "\"VERTEX\" \"SEQEND\" \"TEXT\")"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 0 (entget (entlast))))")), QStringLiteral("\"TEXT\""));
    // Sequence ends name their owners; a vertex keeps its name and handle.
    EXPECT_EQ(value(QStringLiteral("(equal (cdr (assoc -2 (entget (entnext (entnext (entnext %1)))))) %1)").arg(name(ref))),
              QStringLiteral("T"));
    EXPECT_EQ(value(QStringLiteral("(setq v (entnext (entnext %1)))"
                                   "(list (cdr (assoc 10 (entget v))) (equal (handent (cdr (assoc 5 (entget v)))) v)"
                                   " (equal (cdr (assoc 330 (entget v))) %1))")
                        .arg(name(pl))),
              QStringLiteral("((1.0 1.0 0.0) T T)"));
    // A vertex changes its polyline.
    value(QStringLiteral("(entmod (subst '(10 7.0 8.0 0.0) (assoc 10 (entget v)) (entget v)))"));
    cad::ObjectPtr<cad::Polyline2d> p(pl, cad::OpenMode::ForRead);
    EXPECT_EQ(p->vertices()[1].point, cad::Point2d(7, 8));
}

TEST_F(Entities, ABlockDefinitionIsWalkedToItsEnd)
{
    referenceWithAttributes({});
    EXPECT_EQ(value(QStringLiteral("(setq e (cdr (assoc -2 (tblsearch \"BLOCK\" \"b\"))) l nil)"
                                   "(while e (setq l (cons (cdr (assoc 0 (entget e))) l) e (entnext e)))"
                                   "(reverse l)")),
              QStringLiteral("(\"LINE\" \"CIRCLE\")"));
}

TEST_F(Entities, EntdelErasesAndBringsBack)
{
    line(0, 0, 1, 0);
    const cad::ObjectId second = line(0, 0, 2, 0);
    const QString e = name(second);
    EXPECT_NE(value(QStringLiteral("(entdel %1)").arg(e)), QStringLiteral("nil"));
    EXPECT_TRUE(second.isErased());
    EXPECT_EQ(value(QStringLiteral("(entget %1)").arg(e)), QStringLiteral("nil"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 11 (entget (entlast))))")), QStringLiteral("(1.0 0.0 0.0)"));
    EXPECT_EQ(value(QStringLiteral("(entnext (entlast))")), QStringLiteral("nil"));
    value(QStringLiteral("(entdel %1)").arg(e));
    EXPECT_FALSE(second.isErased());
    EXPECT_EQ(value(QStringLiteral("(entdel (entnext (entnext %1)))").arg(name(referenceWithAttributes({"A"})))),
              QStringLiteral("nil"));  // a sequence end cannot go
}

TEST_F(Entities, AttributeTextsAreReadAndWrittenFromCpp)
{
    const cad::ObjectId ref = referenceWithAttributes({"A", "B"});
    std::vector<std::string> texts;
    for (cad::ObjectId e = cad::entNext(ref); !e.isNull(); e = cad::entNext(e)) {
        cad::EntityList list;
        ASSERT_EQ(cad::entGet(e, list), cad::Es::eOk);
        if (*cad::findGroup(list, 0)->string() == "SEQEND")
            break;
        for (cad::EntityGroup& g : list)
            if (g.code == 1)
                g.value = "new " + *cad::findGroup(list, 2)->string();
        ASSERT_EQ(cad::entMod(list), cad::Es::eOk);
    }
    cad::ObjectPtr<cad::BlockReference> r(ref, cad::OpenMode::ForRead);
    for (cad::ObjectId a : r->attributeIds()) {
        cad::ObjectPtr<cad::Attribute> attribute(a, cad::OpenMode::ForRead);
        texts.push_back(attribute->textString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"new A", "new B"}));
}

TEST_F(Entities, HandlesSurviveSavingAndOpening)
{
    const cad::ObjectId id = line(0, 0, 5, 5);
    const QString handle = QString::number(id.handle(), 16).toUpper();
    const QString path = QDir::temp().filePath(QStringLiteral("handles.dxf"));
    ASSERT_EQ(cad::documentManager().saveDocumentAs(cad::curDoc(), path), cad::Es::eOk);
    cad::documentManager().closeAllDocuments();
    ASSERT_TRUE(cad::documentManager().openDocument(path));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 11 (entget (handent \"%1\"))))").arg(handle)), QStringLiteral("(5.0 5.0 0.0)"));
    QFile::remove(path);
}

// Lists carry texts: what entmake and entmod put into a drawing is stored in the drawing's code
// page (a character it lacks as \U+XXXX) and entget, tblsearch and the saved file give the same
// characters back, for the same drawing in Big5, GBK, Windows-1252 and R2018's UTF-8.
TEST_F(Entities, ListTextsAreStoredInTheDrawingsCodePage)
{
    struct Case {
        const char* file;
        std::string layerBytes;  // 圖層A as the drawing keeps it
    };
    const Case cases[] = {{"pipes-950.dxf", "\xb9\xcf\xbc\x68" "A"},
                          {"pipes-936.dxf", "\x88\x44\x8c\xd3" "A"},
                          {"pipes-1252.dxf", "\\U+5716\\U+5C64" "A"},
                          {"pipes-2018.dxf", "圖層A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(qEnvironmentVariable("VANTREL_TEST_DATA") + "/drawing/" + c.file));
        EXPECT_NE(value(QStringLiteral("(entmake '((0 . \"LINE\") (8 . \"圖層A\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)"
                                       " (-3 (\"VANTREL\" (1000 . \"鋼管 é\")))))")),
                  QStringLiteral("nil"));
        EXPECT_EQ(value(QStringLiteral("(cdr (assoc 8 (entget (entlast))))")), QStringLiteral("\"圖層A\""));
        EXPECT_EQ(value(QStringLiteral("(cdr (assoc 2 (tblsearch \"LAYER\" \"圖層A\")))")), QStringLiteral("\"圖層A\""));
        EXPECT_EQ(value(QStringLiteral("(cadr (assoc \"VANTREL\" (cdr (assoc -3 (entget (entlast) '(\"VANTREL\"))))))")),
                  QStringLiteral("(1000 . \"鋼管 é\")"));
        // entmod onto the drawing's own Chinese layer, with new BOM data.
        value(QStringLiteral("(setq e (entget (entlast) '(\"VANTREL\")))"));
        EXPECT_NE(value(QStringLiteral("(entmod (subst '(8 . \"管線\") (assoc 8 e) (subst '(-3 (\"VANTREL\" (1000 . \"閘閥\")))"
                                       " (assoc -3 e) e)))")),
                  QStringLiteral("nil"));
        EXPECT_EQ(value(QStringLiteral("(cdr (assoc 8 (entget (entlast))))")), QStringLiteral("\"管線\""));
        cad::ObjectPtr<cad::Entity> made(cad::entLast(), cad::OpenMode::ForRead);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->layer(), "管線");
        EXPECT_EQ(*made->xData("VANTREL").at(1).string(), "閘閥");
        const cad::ObjectId layer = db().layerId("圖層A");
        cad::ObjectPtr<cad::LayerTableRecord> record(layer, cad::OpenMode::ForRead);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->getNameBytes(), c.layerBytes);
    }
}

namespace {

// A drawing of another program in Big5, each line a group's code and value: a line with an
// extension dictionary, a reactor, a section of another application's (a text whose second bytes
// are ASCII punctuation), a lineweight and extended data; a polyline of two vertices (one with a
// linetype of its own) and its sequence end; a circle of radius 0 and a point, which the host
// keeps as their groups; the objects the first two name.
const char* const kOtherProgramsDrawing = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $HANDSEED
5 FFF
9 $DWGCODEPAGE
3 ANSI_950
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 APPID
5 9
330 0
100 AcDbSymbolTable
70 1
0 APPID
5 13
330 9
100 AcDbSymbolTableRecord
100 AcDbRegAppTableRecord
2 OTHER
70 0
0 ENDTAB
0 TABLE
2 LAYER
5 2
330 0
100 AcDbSymbolTable
70 1
0 LAYER
5 10
330 2
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 Walls
70 48
62 3
370 25
0 ENDTAB
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 A0
102 {ACAD_XDICTIONARY
360 B0
102 }
102 {ACAD_REACTORS
330 B1
102 }
102 {OTHER
1 )"
                                          "\xA6\x5E\xA5\x5C"
                                          R"(
102 }
330 1F
100 AcDbEntity
8 0
370 50
100 AcDbLine
10 1
20 2
30 0
11 3
21 4
31 0
1001 OTHER
1070 7
0 POLYLINE
5 C0
330 1F
100 AcDbEntity
8 0
100 AcDb2dPolyline
66 1
10 0
20 0
30 0
70 0
0 VERTEX
5 C1
330 C0
100 AcDbEntity
8 0
6 DASHED
100 AcDbVertex
100 AcDb2dVertex
10 1
20 1
30 0
0 VERTEX
5 C2
330 C0
100 AcDbEntity
8 0
100 AcDbVertex
100 AcDb2dVertex
10 2
20 4
30 0
0 SEQEND
5 C3
330 C0
100 AcDbEntity
8 0
0 CIRCLE
5 D0
102 {ACAD_XDICTIONARY
360 B2
102 }
330 1F
100 AcDbEntity
8 0
100 AcDbCircle
10 5
20 5
30 0
40 0
1001 OTHER
1070 9
0 POINT
5 E0
330 1F
100 AcDbEntity
8 0
370 30
100 AcDbPoint
10 7
20 8
30 0
0 ENDSEC
0 SECTION
2 OBJECTS
0 DICTIONARY
5 C
330 0
100 AcDbDictionary
281 1
3 ACAD_GROUP
350 D
0 DICTIONARY
5 D
330 C
100 AcDbDictionary
281 1
0 DICTIONARY
5 B0
330 A0
100 AcDbDictionary
281 1
0 XRECORD
5 B1
102 {ACAD_REACTORS
330 A0
102 }
330 A0
100 AcDbXrecord
280 1
1 kept
0 DICTIONARY
5 B2
330 D0
100 AcDbDictionary
281 1
0 ENDSEC
0 EOF
)";

class KeptGroups : public Entities {
protected:
    void SetUp() override
    {
        Entities::SetUp();
        QString text;
        for (const QString& line : QString::fromLatin1(kOtherProgramsDrawing).split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype blank = line.indexOf(u' ');
            text += line.left(blank) + u'\n' + line.mid(blank + 1) + u'\n';
        }
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
        file.close();
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(m_path));
    }
    void TearDown() override
    {
        QFile::remove(m_path);
        Entities::TearDown();
    }
    // The codes of the entity's list, and the list.
    static QString codes(const QString& handle)
    {
        return value(QStringLiteral("(mapcar 'car (entget (handent \"%1\")))").arg(handle));
    }
    static QString list(const QString& handle, const QString& apps = QStringLiteral("nil"))
    {
        return value(QStringLiteral("(cdr (entget (handent \"%1\") %2))").arg(handle, apps));
    }
    // Saves the drawing and opens what was saved.
    void saveAndOpen()
    {
        ASSERT_EQ(cad::documentManager().saveDocumentAs(cad::curDoc(), m_path), cad::Es::eOk);
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(m_path));
    }

    const QString m_path = QDir::temp().filePath(QStringLiteral("keptgroups.dxf"));
};

}  // namespace

// What the host keeps of a drawing and does not model shows in the entity lists where the file
// had it: extension dictionaries and reactors (their handles as names), lineweights, the groups
// of an entity kept as groups (its extended data only when asked for), and the handles the file
// gave a polyline's vertices and sequence end.
TEST_F(KeptGroups, EntityListsShowTheGroupsTheFileHolds)
{
    // The sequence end's handle names it straight after opening, before a walk reaches it.
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 0 (entget (handent \"C3\"))))")), QStringLiteral("\"SEQEND\""));
    const QString owner = value(QStringLiteral("(cdr (assoc 330 (entget (handent \"E0\"))))"));
    EXPECT_EQ(list(QStringLiteral("A0"), QStringLiteral("'(\"*\")")),
              QStringLiteral("((0 . \"LINE\") (5 . \"A0\") (102 . \"{ACAD_XDICTIONARY\") (360 . <Entity name: b0>) "
                             "(102 . \"}\") (102 . \"{ACAD_REACTORS\") (330 . <Entity name: b1>) (102 . \"}\") "
                             "(102 . \"{OTHER\") (1 . \"回功\") (102 . \"}\") "
                             "(330 . %1) (100 . \"AcDbEntity\") (8 . \"0\") (370 . 50) (100 . \"AcDbLine\") "
                             "(10 1.0 2.0 0.0) (11 3.0 4.0 0.0) (-3 (\"OTHER\" (1070 . 7))))")
                  .arg(owner));
    EXPECT_EQ(codes(QStringLiteral("D0")), QStringLiteral("(-1 0 5 102 360 102 330 100 8 100 10 40)"));
    EXPECT_EQ(value(QStringLiteral("(assoc -3 (entget (handent \"D0\") '(\"OTHER\")))")),
              QStringLiteral("(-3 (\"OTHER\" (1070 . 9)))"));
    EXPECT_EQ(codes(QStringLiteral("E0")), QStringLiteral("(-1 0 330 5 100 8 370 100 10)"));
    // A record's too: a layer's flag bits beyond frozen and locked (of a layer another drawing
    // gave), its lineweight.
    EXPECT_EQ(value(QStringLiteral("(tblsearch \"LAYER\" \"Walls\")")),
              QStringLiteral("((0 . \"LAYER\") (2 . \"Walls\") (70 . 48) (62 . 3) (370 . 25) (6 . \"Continuous\"))"));

    // The vertices and the sequence end, walked to and by their handles.
    EXPECT_EQ(value(QStringLiteral("(setq e (handent \"C0\") l nil)"
                                   "(while (setq e (entnext e)) (setq l (cons (cdr (assoc 5 (entget e))) l)))"
                                   "(reverse l)")),
              QStringLiteral("(\"C1\" \"C2\" \"C3\" \"D0\" \"E0\")"));
    EXPECT_EQ(value(QStringLiteral("(equal (handent \"C2\") (entnext (entnext (handent \"C0\"))))")),
              QStringLiteral("T"));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 6 (entget (handent \"C1\"))))")), QStringLiteral("\"DASHED\""));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc -2 (entget (handent \"C3\"))))")),
              value(QStringLiteral("(handent \"C0\")")));
    // A vertex the polyline no longer has is named by none of the handles.
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::Polyline2d> pl(db().objectIdOfHandle(0xC0), cad::OpenMode::ForWrite);
        ASSERT_EQ(pl->removeVertexAt(1), cad::Es::eOk);
    }
    EXPECT_EQ(value(QStringLiteral("(list (handent \"C2\") (cdr (assoc 5 (entget (entnext (handent \"C1\"))))))")),
              QStringLiteral("(nil \"C3\")"));

    // A vertex added straight after opening takes a handle of its own: the walk meets every
    // handle once, each naming what it named in the file.
    cad::documentManager().closeAllDocuments();
    ASSERT_TRUE(cad::documentManager().openDocument(m_path));
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::Polyline2d> pl(db().objectIdOfHandle(0xC0), cad::OpenMode::ForWrite);
        ASSERT_EQ(pl->appendVertex({6, 6}), cad::Es::eOk);
    }
    const QString walk = value(QStringLiteral("(setq e (handent \"C0\") l nil)"
                                              "(while (setq e (entnext e))"
                                              "  (setq l (cons (list (cdr (assoc 0 (entget e))) (cdr (assoc 5 (entget e)))) l)))"
                                              "(reverse l)"));
    const QString added = value(QStringLiteral("(cdr (assoc 5 (entget (entnext (handent \"C2\")))))"));
    EXPECT_EQ(walk, QStringLiteral("((\"VERTEX\" \"C1\") (\"VERTEX\" \"C2\") (\"VERTEX\" %1) (\"SEQEND\" \"C3\") "
                                   "(\"CIRCLE\" \"D0\") (\"POINT\" \"E0\"))")
                        .arg(added));
    for (const char* file : {"A0", "B0", "B1", "B2", "C0", "C1", "C2", "C3", "D0", "E0"})
        EXPECT_NE(added, QStringLiteral("\"%1\"").arg(QLatin1String(file)));
    EXPECT_EQ(value(QStringLiteral("(list (cdr (assoc 10 (entget (handent %1)))) (cdr (assoc 0 (entget (handent \"C3\")))))")
                        .arg(added)),
              QStringLiteral("((6.0 6.0 0.0) \"SEQEND\")"));
}

// A list that carries the kept groups changes the entity and keeps them, once each, through a
// save; a lineweight changes as any group does, and back with undo; a vertex changed keeps its
// handle and groups.
TEST_F(KeptGroups, EntmodKeepsThemThroughASave)
{
    const QString line = list(QStringLiteral("A0"));
    for (const QString& handle : {QStringLiteral("A0"), QStringLiteral("D0"), QStringLiteral("E0")})
        EXPECT_NE(value(QStringLiteral("(setq l (entget (handent \"%1\") '(\"*\")))"
                                       "(entmod (subst '(8 . \"Pipes\") (assoc 8 l) l))")
                            .arg(handle)),
                  QStringLiteral("nil"))
            << handle.toStdString();
    // (A change of what is kept is taken back with the entity's.)
    db().beginUndoGroup(cad::Database::UndoScope::Explicit);
    value(QStringLiteral("(entmod (list (cons -1 (handent \"A0\")) '(370 . 1)))"));
    value(QStringLiteral("(setq l (entget (handent \"C2\")))(entmod (append l '((6 . \"DOT\"))))"));
    db().endUndoGroup(cad::Database::UndoScope::Explicit);
    ASSERT_TRUE(db().undo());
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 370 (entget (handent \"A0\"))))")), QStringLiteral("50"));
    EXPECT_EQ(value(QStringLiteral("(assoc 6 (entget (handent \"C2\")))")), QStringLiteral("nil"));
    EXPECT_NE(value(QStringLiteral("(entmod (list (cons -1 (handent \"A0\")) '(370 . 70)))")), QStringLiteral("nil"));
    EXPECT_NE(value(QStringLiteral("(entmod (append (entget (handent \"D0\")) '((-3 (\"ACAD\" (1000 . \"new\"))))))")),
              QStringLiteral("nil"));
    EXPECT_NE(
        value(QStringLiteral("(setq l (entget (handent \"C1\")))(entmod (subst '(10 6.0 7.0 0.0) (assoc 10 l) l))")),
        QStringLiteral("nil"));
    saveAndOpen();
    QString changed = line;
    EXPECT_EQ(list(QStringLiteral("A0")),
              changed.replace(QStringLiteral("(8 . \"0\") (370 . 50)"), QStringLiteral("(8 . \"Pipes\") (370 . 70)")));
    EXPECT_EQ(codes(QStringLiteral("D0")), QStringLiteral("(-1 0 5 102 360 102 330 100 8 100 10 40)"));
    EXPECT_EQ(value(QStringLiteral("(assoc -3 (entget (handent \"D0\") '(\"*\")))")),
              QStringLiteral("(-3 (\"OTHER\" (1070 . 9)) (\"ACAD\" (1000 . \"new\")))"));
    EXPECT_EQ(codes(QStringLiteral("E0")), QStringLiteral("(-1 0 330 5 100 8 370 100 10)"));
    EXPECT_EQ(value(QStringLiteral("(mapcar '(lambda (c) (cdr (assoc c (entget (handent \"C1\"))))) '(6 10))")),
              QStringLiteral("(\"DASHED\" (6.0 7.0 0.0))"));
}

// Drawings with every kind of entity and object another program writes, of R12 and R2018:
// entmod of each entity's, vertex's and attribute's own list, extended data included, changes
// neither the list nor what a save holds.
TEST_F(Entities, EntmodOfEachEntitysOwnListChangesNothingOfADrawingFromAnotherProgram)
{
    const auto script = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(VANTREL_PYTHON3),
                QStringList{QStringLiteral(VANTREL_DRAWING_SCRIPTS "/keptgroups.py")} + args);
        EXPECT_TRUE(p.waitForFinished(120000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString source = QDir::temp().filePath(QStringLiteral("every-kind.dxf"));
    const QString saved = QDir::temp().filePath(QStringLiteral("every-kind-saved.dxf"));
    for (const char* version : {"R12", "R2018"}) {  // without subclass markers and with them
        SCOPED_TRACE(version);
        script({QStringLiteral("make"), QString::fromLatin1(version), source});
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(source));
        EXPECT_EQ(value(QStringLiteral("(setq e (entnext) changed nil n 0)"
                                       "(while e (setq l (entget e '(\"*\")) n (1+ n))"
                                       " (if (not (and (entmod l) (equal l (entget e '(\"*\")))))"
                                       "  (setq changed (cons (cdr (assoc 5 l)) changed)))"
                                       " (setq e (entnext e)))"
                                       "(list (> n 20) changed)")),
                  QStringLiteral("(T nil)"));
        ASSERT_EQ(cad::documentManager().saveDocumentAs(cad::curDoc(), saved), cad::Es::eOk);
        EXPECT_EQ(script({QStringLiteral("compare"), source, saved}), QString());
    }
    QFile::remove(source);
    QFile::remove(saved);
}
