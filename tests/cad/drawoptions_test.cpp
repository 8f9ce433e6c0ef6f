// The drawing commands as Lisp routines run them: (command ...) with option strings whose PAUSEs
// the queued answers take, the ways of ARC and CIRCLE, PLINE, running object snaps, and the
// THICKNESS and ELEVATION of new entities.
#include "testutil.h"

#include "cad/commands.h"
#include "cad/dxf.h"
#include "cad/lisp.h"
#include "drawingview.h"

#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

class DrawOptions : public HostTest {
protected:
    // Runs a (command ...) text with the answers queued for its PAUSEs and what it leaves open.
    static void run(const QString& lisp, const QStringList& answers = {})
    {
        cad::queueInput(answers);
        cad::LispValue v;
        EXPECT_EQ(cad::evaluateLisp(lisp, &v), cad::RTNORM) << lisp.toStdString();
        EXPECT_FALSE(cad::inputStream().hasLines()) << lisp.toStdString();
        cad::inputStream().clear();
    }
    static cad::ObjectId lastEntity()
    {
        cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForRead);
        const std::vector<cad::ObjectId> ids = ms->entityIds();
        return ids.empty() ? cad::ObjectId() : ids.back();
    }
    static void addLine(const cad::Point3d& a, const cad::Point3d& b) { addEntity(new cad::Line(a, b)); }
    static void eraseLast()
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::Entity> e(lastEntity(), cad::OpenMode::ForWrite);
        ASSERT_TRUE(e);
        e->erase();
    }
};

}  // namespace

TEST_F(DrawOptions, EveryWayOfArcGivesTheSameArc)
{
    // The quarter arc of radius 5 about the origin from (5,0) to (0,5), in the ten ways; the
    // "s" of the centre-first ways answers a point prompt and is refused, the next PAUSE answers.
    const QString chord = QStringLiteral("7.0710678118654755");
    const struct {
        const char* options;
        QStringList answers;
    } cases[] = {
        {R"(PAUSE PAUSE PAUSE)", {"5,0", "3.5355339059327378,3.5355339059327378", "0,5"}},
        {R"(PAUSE "c" PAUSE PAUSE)", {"5,0", "0,0", "0,5"}},
        {R"(PAUSE "c" PAUSE "a" PAUSE)", {"5,0", "0,0", "90"}},
        {R"(PAUSE "c" PAUSE "l" PAUSE)", {"5,0", "0,0", chord}},
        {R"(PAUSE "e" PAUSE "a" PAUSE)", {"5,0", "0,5", "90"}},
        {R"(PAUSE "e" PAUSE "d" PAUSE)", {"5,0", "0,5", "90"}},
        {R"(PAUSE "e" PAUSE "r" PAUSE)", {"5,0", "0,5", "5"}},
        {R"("c" PAUSE "s" PAUSE PAUSE)", {"0,0", "5,0", "0,5"}},
        {R"("c" PAUSE "s" PAUSE "a"PAUSE)", {"0,0", "5,0", "90"}},
        {R"("c" PAUSE "s" PAUSE "l"PAUSE)", {"0,0", "5,0", chord}},
        // Clockwise: a negative angle, and the end before the start.
        {R"(PAUSE "c" PAUSE "a" PAUSE)", {"0,5", "0,0", "-90"}},
        {R"(PAUSE "e" PAUSE "a" PAUSE)", {"0,5", "5,0", "-90"}},
        {R"(PAUSE "e" PAUSE "d" PAUSE)", {"0,5", "5,0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        run(QStringLiteral("(command \"arc\" %1)").arg(QLatin1String(c.options)), c.answers);
        cad::ObjectPtr<cad::Arc> arc(lastEntity(), cad::OpenMode::ForRead);
        ASSERT_TRUE(arc);
        expectNear(arc->center(), {0, 0, 0});
        EXPECT_NEAR(arc->radius(), 5, 1e-9);
        EXPECT_NEAR(arc->startAngle(), 0, 1e-9);
        EXPECT_NEAR(arc->endAngle(), cad::kPi / 2, 1e-9);
        arc.close();
        eraseLast();
    }

    // A negative radius or chord takes the major arc; a chord longer than the circle gives none.
    run(QStringLiteral("(command \"arc\" PAUSE \"e\" PAUSE \"r\" PAUSE)"), {"5,0", "0,5", "-5"});
    cad::ObjectPtr<cad::Arc> major(lastEntity(), cad::OpenMode::ForRead);
    ASSERT_TRUE(major);
    expectNear(major->center(), {5, 5, 0});
    EXPECT_NEAR(major->endAngle() - major->startAngle() + (major->endAngle() < major->startAngle() ? 2 * cad::kPi : 0),
                1.5 * cad::kPi, 1e-9);
    major.close();
    eraseLast();
    run(QStringLiteral("(command \"arc\" PAUSE \"c\" PAUSE \"l\" PAUSE)"), {"5,0", "0,0", "11"});
    EXPECT_TRUE(lastEntity().isNull());
    EXPECT_TRUE(printed().contains(QStringLiteral("\nArc does not exist.")));
}

TEST_F(DrawOptions, EveryWayOfCircleGivesTheSameCircle)
{
    // Two lines that the tangent way touches; every way makes the circle of radius 2 about (3,4)
    // (the tangent one about (2,2), between the lines).
    addLine({-10, 0, 0}, {10, 0, 0});
    addLine({0, -10, 0}, {0, 10, 0});
    const struct {
        const char* options;
        QStringList answers;
        cad::Point3d center;
    } cases[] = {
        {R"(PAUSE "2.00000")", {"3,4"}, {3, 4, 0}},
        {R"(PAUSE PAUSE)", {"3,4", "2"}, {3, 4, 0}},
        {R"(PAUSE "d" "4.00000")", {"3,4"}, {3, 4, 0}},
        {R"(PAUSE "d" PAUSE)", {"3,4", "4"}, {3, 4, 0}},
        {R"("2p" PAUSE PAUSE)", {"1,4", "5,4"}, {3, 4, 0}},
        {R"("3p" PAUSE PAUSE PAUSE)", {"3,6", "5,4", "1,4"}, {3, 4, 0}},
        {R"("t" PAUSE PAUSE "2.00000")", {"1,0", "0,1"}, {2, 2, 0}},
        {R"("t" PAUSE PAUSE PAUSE)", {"-1,0", "0,-3", "2"}, {-2, -2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        run(QStringLiteral("(command \"circle\" %1)").arg(QLatin1String(c.options)), c.answers);
        cad::ObjectPtr<cad::Circle> circle(lastEntity(), cad::OpenMode::ForRead);
        ASSERT_TRUE(circle) << printed().toStdString();
        expectNear(circle->center(), c.center);
        EXPECT_NEAR(circle->radius(), 2, 1e-9);
        circle.close();
        eraseLast();
    }
    // A point on no object is asked again.
    run(QStringLiteral("(command \"circle\" \"t\" PAUSE PAUSE PAUSE PAUSE)"), {"5,5", "1,0", "0,1", "2"});
    EXPECT_TRUE(printed().contains(QStringLiteral("\nNo object found.")));
    cad::ObjectPtr<cad::Circle> circle(lastEntity(), cad::OpenMode::ForRead);
    ASSERT_TRUE(circle);
    expectNear(circle->center(), {2, 2, 0});
}

TEST_F(DrawOptions, APauseTakesOneAnswerFromTheMouseOrTheKeysAndTheArgumentsGoOn)
{
    // A routine typed at the command line whose PAUSE a person answers in the drawing view or at
    // the keys: that one answer, and the arguments after it answer the same command's next prompts.
    cad::commandProcessor();  // as in the host, it runs what a person types
    DrawingView view;
    view.resize(400, 300);
    view.show();
    cad::setInteractive(true);
    const QPoint pixel(120, 90);
    cad::Point3d clicked;
    ASSERT_TRUE(cad::coordFromPixelToWorld(&view, pixel, &clicked));
    const auto click = [&] {
        QTest::mouseMove(&view, pixel - QPoint(15, 5));
        QTest::mouseClick(&view, Qt::LeftButton, {}, pixel);
    };
    const auto typeKeys = [](const QString& keys) { return [keys] { cad::inputStream().typeByPerson(keys); }; };
    struct Case {
        const char* what;
        QString lisp;
        std::function<void()> answer;
        const char* type;
        cad::Point3d at;
        double size;  // the radius or the text height
        QString text;
    };
    const Case cases[] = {
        {"a click", QStringLiteral("(command \"circle\" PAUSE \"5\")"), click, "CIRCLE", clicked, 5, {}},
        {"a typed point", QStringLiteral("(command \"circle\" PAUSE \"5\")"), typeKeys(QStringLiteral("3,4\n")), "CIRCLE",
         {3, 4, 0}, 5, {}},
        {"Enter", QStringLiteral("(command \"text\" \"3,4\" PAUSE \"0\" \"abc\")"), typeKeys(QStringLiteral("\n")), "TEXT",
         {3, 4, 0}, 2.5, QStringLiteral("abc")},
        // The wizard's routine for a text.
        {"a click", QStringLiteral("(command \"text\" \"BL\" PAUSE \"2.50000\" \"0.00000\" \"閘閥標示\")"), click, "TEXT",
         clicked, 2.5, QStringLiteral("閘閥標示")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + (u' ' + c.lisp).toStdString());
        cad::clearCommandLineText();
        QTimer::singleShot(20, c.answer);
        // A prompt still waiting after the answer is the fault: it is cancelled, not waited for.
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { cad::inputStream().typeByPerson(QString(QChar(cad::kEscape))); });
        stuck.start(2000);
        cad::inputStream().typeByPerson(c.lisp + u'\n');
        stuck.stop();
        EXPECT_FALSE(cad::isPromptWaiting());
        EXPECT_FALSE(printed().contains(QStringLiteral("Unknown command"))) << printed().toStdString();
        EXPECT_FALSE(printed().contains(QStringLiteral("*Cancel*"))) << printed().toStdString();
        cad::ObjectPtr<cad::Entity> e(lastEntity(), cad::OpenMode::ForRead);
        ASSERT_TRUE(e) << printed().toStdString();
        EXPECT_STREQ(e->dxfName(), c.type);
        if (auto* circle = dynamic_cast<const cad::Circle*>(e.get())) {
            expectNear(circle->center(), c.at);
            EXPECT_EQ(circle->radius(), c.size);
        } else if (auto* text = dynamic_cast<const cad::Text*>(e.get())) {
            expectNear(text->isDefaultAlignment() ? text->position() : text->alignmentPoint(), c.at);
            EXPECT_EQ(text->height(), c.size);
            EXPECT_EQ(QString::fromStdString(text->textString()), c.text);
        }
        e.close();
        eraseLast();
    }
    cad::setInteractive(false);
}

TEST_F(DrawOptions, TangentCirclesTouchCirclesToo)
{
    addEntity(new cad::Circle({20, 20, 0}, cad::Vector3d::kZAxis, 3));
    addLine({10, 25, 0}, {30, 25, 0});
    // Between the circle and the line, touching the circle from outside.
    run(QStringLiteral("(command \"circle\" \"t\" \"20,23\" \"20,25\" \"1\")"));
    cad::ObjectPtr<cad::Circle> outside(lastEntity(), cad::OpenMode::ForRead);
    ASSERT_TRUE(outside);
    expectNear(outside->center(), {20, 24, 0});
    EXPECT_NEAR(outside->radius(), 1, 1e-9);
}

TEST_F(DrawOptions, PlineWidthsArcsUndoAndClose)
{
    // The routine's own call, then the person's answers: a line, a tangent half circle, a line
    // undone, Enter.
    run(QStringLiteral("(command \"PLINE\" PAUSE \"w\" \"0.50000\" \"1.00000\")"),
        {"0,0", "10,0", "A", "10,10", "L", "0,20", "U", ""});
    cad::ObjectPtr<cad::Polyline> pl(lastEntity(), cad::OpenMode::ForRead);
    ASSERT_TRUE(pl);
    ASSERT_EQ(pl->numVerts(), 3u);
    EXPECT_FALSE(pl->isClosed());
    const cad::Polyline::Vertices& v = pl->vertices();
    EXPECT_EQ(v[0], (cad::Polyline::Vertex{{0, 0}, 0, 0.5, 1}));
    EXPECT_EQ(v[1].point, cad::Point2d(10, 0));
    EXPECT_NEAR(v[1].bulge, 1, 1e-12);  // leaves along +x and turns to (10,10): a half circle
    EXPECT_EQ(v[1].startWidth, 1);
    EXPECT_EQ(v[2].point, cad::Point2d(10, 10));
    pl.close();

    // Halfwidth, and Close after two segments.
    run(QStringLiteral("(command \"PLINE\" \"0,0\" \"h\" \"1\" \"\" \"5,0\" \"5,5\" \"c\")"));
    cad::ObjectPtr<cad::Polyline> closed(lastEntity(), cad::OpenMode::ForRead);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->isClosed());
    EXPECT_EQ(closed->numVerts(), 3u);
    EXPECT_EQ(closed->constantWidth(), 2);
}

TEST_F(DrawOptions, RunningSnapsActOnProgramPointsUnlessNone)
{
    addLine({0, 0, 0}, {10, 0, 0});
    run(QStringLiteral("(setvar \"osmode\" 1)"));
    struct Case {
        QString lisp;
        cad::Point3d start;
    };
    const Case cases[] = {
        {QStringLiteral("(command \"line\" \"0.02,0.01\" \"5,5\" \"\")"), {0, 0, 0}},
        {QStringLiteral("(command \"line\" '(9.99 0.01) \"5,5\" \"\")"), {10, 0, 0}},
        {QStringLiteral("(command \"line\" \"none\" \"0.02,0.01\" \"5,5\" \"\")"), {0.02, 0.01, 0}},
        {QStringLiteral("(command \"line\" \"_mid\" \"4.98,0.01\" \"5,5\" \"\")"), {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lisp.toStdString());
        run(c.lisp);
        cad::ObjectPtr<cad::Line> line(lastEntity(), cad::OpenMode::ForRead);
        ASSERT_TRUE(line);
        expectNear(line->startPoint(), c.start);
        line.close();
        eraseLast();
    }
    // Keys a person types are coordinates as typed.
    cad::postCommand(QStringLiteral("LINE\n0.02,0.01\n5,5\n\n"));
    cad::ObjectPtr<cad::Line> typed(lastEntity(), cad::OpenMode::ForRead);
    ASSERT_TRUE(typed);
    expectNear(typed->startPoint(), {0.02, 0.01, 0});
}

TEST_F(DrawOptions, NewEntitiesTakeThicknessAndElevation)
{
    run(QStringLiteral("(setvar \"thickness\" 2.5) (setvar \"elevation\" 3)"));
    run(QStringLiteral("(command \"circle\" \"1,1\" \"1\" \"line\" \"0,0\" \"4,0\" \"\" \"pline\" \"0,0\" \"4,4\" \"\")"));
    run(QStringLiteral("(command \"text\" \"MC\" \"5,5\" \"1\" \"0\" \"t\")"));
    cad::ObjectPtr<cad::BlockTableRecord> ms(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForRead);
    const std::vector<cad::ObjectId> ids = ms->entityIds();
    ms.close();
    ASSERT_EQ(ids.size(), 4u);
    // A click lies at the elevation too.
    cad::setInteractive(true);
    QTimer::singleShot(10, [] { cad::pickPoint(cad::Point3d(3, 4, 0)); });
    cad::Point3d picked;
    EXPECT_EQ(cad::getPoint(nullptr, QStringLiteral("\nPoint: "), &picked), cad::RTNORM);
    cad::setInteractive(false);
    expectNear(picked, {3, 4, 3});
    for (cad::ObjectId id : ids) {
        cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForRead);
        SCOPED_TRACE(e->dxfName());
        EXPECT_EQ(e->thickness(), 2.5);
        cad::Extents3d box;
        ASSERT_EQ(e->getGeomExtents(box), cad::Es::eOk);
        EXPECT_NEAR(box.minPoint.z, 3, 1e-9);
        const cad::DxfGroups groups = cad::entityToDxf(*e);
        EXPECT_NE(std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.code == 39; }), groups.end());
    }
}

TEST_F(DrawOptions, ThreeDPolylinesWalkAndTravelThroughDxf)
{
    run(QStringLiteral("(command \"3DPOLY\" \"0,0,0\" \"1,0,2\" \"9,9,9\" \"u\" \"1,1,3\" \"c\")"));
    const cad::ObjectId id = lastEntity();
    {
        cad::ObjectPtr<cad::Polyline3d> pl(id, cad::OpenMode::ForRead);
        ASSERT_TRUE(pl);
        EXPECT_EQ(pl->vertices(), (std::vector<cad::Point3d>{{0, 0, 0}, {1, 0, 2}, {1, 1, 3}}));
        EXPECT_TRUE(pl->isClosed());
        EXPECT_DOUBLE_EQ(pl->endParam(), 3);
    }
    // Lisp walks from the polyline into its vertices and to the sequence end.
    cad::LispValue v;
    ASSERT_EQ(cad::evaluateLisp(QStringLiteral(
                                    "(setq e (entlast) kinds nil)"
                                    "(while e (setq l (entget e) kinds (cons (list (cdr (assoc 0 l)) (cdr (assoc 70 l)) (cdr (assoc 10 l))) kinds) e (entnext e)))"
                                    "(reverse kinds)"),
                                &v),
              cad::RTNORM);
    EXPECT_EQ(v.print(), QStringLiteral("((\"POLYLINE\" 9 (0.0 0.0 0.0)) (\"VERTEX\" 32 (0.0 0.0 0.0)) "
                                        "(\"VERTEX\" 32 (1.0 0.0 2.0)) (\"VERTEX\" 32 (1.0 1.0 3.0)) (\"SEQEND\" nil nil))"));

    // A vertex changed through its list moves the polyline's vertex.
    ASSERT_EQ(cad::evaluateLisp(QStringLiteral("(setq v (entget (entnext (entlast))))"
                                               "(entmod (subst '(10 0.5 0.5 0.5) (assoc 10 v) v))"),
                                &v),
              cad::RTNORM);
    EXPECT_NE(v.print(), QStringLiteral("nil"));
    {
        cad::ObjectPtr<cad::Polyline3d> pl(id, cad::OpenMode::ForRead);
        ASSERT_TRUE(pl);
        expectNear(pl->vertices()[0], {0.5, 0.5, 0.5});
    }
    run(QStringLiteral("(entmod (subst '(10 0.0 0.0 0.0) '(10 0.5 0.5 0.5) (entget (entnext (entlast)))))"));

    std::string text;
    ASSERT_EQ(cad::writeDxf(*cad::curDoc()->database(), text), cad::Es::eOk);
    cad::Database back;
    ASSERT_EQ(cad::readDxf(back, text), cad::Es::eOk);
    cad::ObjectPtr<cad::Polyline3d> read(back.objectIdOfHandle(id.handle()), cad::OpenMode::ForRead);
    ASSERT_TRUE(read);  // under its own handle
    EXPECT_EQ(read->vertices(), (std::vector<cad::Point3d>{{0, 0, 0}, {1, 0, 2}, {1, 1, 3}}));
    EXPECT_TRUE(read->isClosed());
}
