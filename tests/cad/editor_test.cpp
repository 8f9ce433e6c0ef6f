/*
 * Tests the host's command-line layer: keyword and string prompts, printing where a carriage
 * return rewrites the current row, text box measurement and justified text placement, menu files
 * with their tool bars, and typed system variables. Prompts get their answers from
 * cad::queueInput, or from keys typed on timers while the prompt waits, so answers must be in
 * place before the prompt call. Each check reads back the echo through printed(). Tests that set a
 * main window, interactive mode or a quit handler reset them at their end.
 */
#include "testutil.h"

#include "cad/commands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QTimer>

using Editor = HostTest;

TEST_F(Editor, KeywordPromptsFromAQueue)
{
    // One prompt run: initGet flags, the answers queued in order, the expected return code and
    // keyword, and how many refusals are printed.
    struct Case {
        int flags;
        QStringList answers;
        int rc;
        QString keyword;
        int invalid;  // "Invalid option keyword." lines
    };
    // Worked case: "Loads" and "x" each match neither keyword and print one refusal, then "u"
    // matches Unload, so invalid is 2. With RSG_NONULL the empty answer is asked again without a
    // refusal line.
    const Case cases[] = {
        {0, {"l"}, cad::RTNORM, "Load", 0},
        {0, {"UNLOAD"}, cad::RTNORM, "Unload", 0},
        {0, {"unl"}, cad::RTNORM, "Unload", 0},
        {0, {"Loads", "x", "u"}, cad::RTNORM, "Unload", 2},
        {0, {""}, cad::RTNONE, "", 0},
        {0, {"^C"}, cad::RTCAN, "", 0},
        {0, {"x"}, cad::RTCAN, "", 1},  // no more answers: cancelled, not hung
        {0, {}, cad::RTCAN, "", 0},
        {cad::RSG_NONULL, {"", "lo"}, cad::RTNORM, "Load", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.join(u'|').toStdString());
        // Clears leftover answers and echo from the previous case so its queue and refusal count
        // do not leak into this one.
        cad::inputStream().clear();
        cad::clearCommandLineText();
        cad::queueInput(c.answers);
        cad::initGet(c.flags, QStringLiteral("Load Unload"));
        // Seeded with a value so the test shows getKword empties the keyword on RTNONE and RTCAN
        // rather than leaving it untouched.
        QString keyword = QStringLiteral("stale");
        EXPECT_EQ(cad::getKword(QStringLiteral("\nOption [Load/Unload]: "), &keyword), c.rc);
        EXPECT_EQ(keyword, c.keyword);
        EXPECT_EQ(countOf(printed(), QStringLiteral("\nInvalid option keyword.")), c.invalid);
    }
}

TEST_F(Editor, KeywordShortForms)
{
    struct Case { const char* keywords; const char* answer; const char* match; };
    // The expected matches show the capital letters as the short form: "lt" picks LType, "l" picks
    // Layer, and "la" picks Layer too. All-lowercase "yes" needs the whole word, and "al" is too
    // short for ALL. Case is ignored once the required letters are given, and an empty answer
    // matches nothing.
    const Case cases[] = {
        {"LType Layer", "lt", "LType"}, {"LType Layer", "l", "Layer"},{"LType Layer", "la", "Layer"},
        {"yes no", "ye", ""},           {"yes no", "YES", "yes"},  {"ALL Window", "al", ""},
        {"ALL Window", "All", "ALL"},   {"Load Unload", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cad::matchKeyword(QString::fromLatin1(c.keywords), QString::fromLatin1(c.answer)),
                  QString::fromLatin1(c.match)) << c.keywords << " / " << c.answer;
}

TEST_F(Editor, StringPromptsAndTheirEndings)
{
    // With spaces not allowed, one queued line can answer two prompts split at the blank; a quoted
    // path keeps its blank and loses its quotes.
    cad::queueInput({QStringLiteral("first second"), QStringLiteral("\"C:/My Blocks/a.dwg\""), QStringLiteral("^C")});
    QString s;
    EXPECT_EQ(cad::getString(false, QStringLiteral("\nName: "), &s), cad::RTNORM);
    EXPECT_EQ(s, QStringLiteral("first"));
    EXPECT_EQ(cad::getString(false, QStringLiteral("\nName: "), &s), cad::RTNORM);
    EXPECT_EQ(s, QStringLiteral("second"));
    EXPECT_EQ(cad::getString(false, QStringLiteral("\nPath: "), &s), cad::RTNORM);
    EXPECT_EQ(s, QStringLiteral("C:/My Blocks/a.dwg"));
    // Passing true allows spaces, yet "^C" still cancels the prompt.
    EXPECT_EQ(cad::getString(true, QStringLiteral("\nText: "), &s), cad::RTCAN);
    // The echo shows each answer as it was queued, quotes included, and "*Cancel*" for the
    // cancelled prompt.
    EXPECT_EQ(printed(), QStringLiteral("\nName: first\nName: second\nPath: \"C:/My Blocks/a.dwg\"\nText: *Cancel*"));
}

TEST_F(Editor, PrintfFormatsUtf8)
{
    cad::printf("\nVantrel 2004 VER: %s\n", "2:2005.07.30.0");
    // The %s argument is UTF-8 bytes; the expectation shows them printed as the two characters
    // they encode, not as separate bytes.
    cad::printf("%d %s", 42, "\xE5\x9C\x96\xE5\xA1\x8A");
    EXPECT_EQ(printed(), QStringLiteral("\nVantrel 2004 VER: 2:2005.07.30.0\n42 \u5716\u584A"));
}

TEST_F(Editor, ACarriageReturnRewritesTheLastRow)
{
    cad::print(QStringLiteral("\nCommand: SCAN"));
    for (int i = 1; i <= 3; ++i)
        cad::printf("\r Process %s , %d entitys   ", "A.dwg", i);
    EXPECT_EQ(printed(), QStringLiteral("\n Process A.dwg , 3 entitys   "));
    cad::print(QStringLiteral("\n"));
    // "ab", then "\r", then "c" leaves the row as "c", not "cb": the row is cleared, not
    // overwritten in place.
    cad::print(QStringLiteral("ab\rc\nd"));
    EXPECT_EQ(printed(), QStringLiteral("\n Process A.dwg , 3 entitys   \nc\nd"));
}

TEST_F(Editor, TextBoxesByTheHostsMeasureAndJustifiedTexts)
{
    // Narrow characters are 0.6 of the height wide, wide ones 1.0, times the width factor.
    cad::Text text({10, 20}, "AB\\U+4E2D", 2.0);
    // Box width is (0.6 + 0.6 + 1.0) * 2.0 * 0.5 = 2.2: two narrow letters and one wide character
    // written as an escape, times height and width factor.
    text.setWidthFactor(0.5);
    cad::Point3d lowerLeft, upperRight;
    ASSERT_EQ(cad::textBox(text, &lowerLeft, &upperRight), cad::RTNORM);
    // The box is measured from the text's own origin, so its position (10,20) does not appear.
    EXPECT_EQ(lowerLeft, cad::Point3d(0, 0, 0));
    EXPECT_NEAR(upperRight.x, (0.6 + 0.6 + 1.0) * 2.0 * 0.5, 1e-12);
    EXPECT_NEAR(upperRight.y, 2.0, 1e-12);
    cad::Line line;
    // An entity that is not text has no box, and RTERROR is returned.
    EXPECT_EQ(cad::textBox(line, &lowerLeft, &upperRight), cad::RTERROR);

    // Middle centre and top left place the text from the alignment point.
    const struct {
        cad::TextHorzMode h;
        cad::TextVertMode v;
        cad::Point3d position;
    } cases[] = {
        {cad::TextHorzMode::Center, cad::TextVertMode::Middle, {5 - 1.2, 5 - 0.5, 0}},
        {cad::TextHorzMode::Left, cad::TextVertMode::Top, {5, 4, 0}},
    };
    // "ABCD" at height 1 is 2.4 wide. Middle centre moves the start back 1.2 and down 0.5 from
    // (5,5), giving (3.8,4.5). Top left only drops by the height, giving (5,4).
    for (const auto& c : cases) {
        cad::Text t({0, 0}, "ABCD", 1.0);
        t.setHorizontalMode(c.h);
        t.setVerticalMode(c.v);
        t.setAlignmentPoint({5, 5});
        EXPECT_TRUE(t.position().isEqualTo(c.position, 1e-12)) << int(c.h) << "," << int(c.v);
    }
}

TEST_F(Editor, MenuLoadRecordsTheMenuGroup)
{
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    // The blank in the folder name checks that MENULOAD takes the whole answer line as the path.
    const QString path = work + QStringLiteral("/menu folder/Vantl.MNU");
    QDir().mkpath(work + QStringLiteral("/menu folder"));
    QFile menu(path);
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    menu.write("***MENUGROUP=Vantrel\r\n\r\n***TOOLBARS\r\n**Vantrel\r\n");
    menu.close();
    // This file has no ***MENUGROUP line, so its group is named from the file name without
    // extension.
    QFile plain(work + QStringLiteral("/Other.mnu"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("***POP1\r\n");
    plain.close();

    // Starts from no groups, so the final list holds exactly the two loaded here.
    cad::unloadAllMenuGroups();
    EXPECT_FALSE(cad::isMenuGroupLoaded(QStringLiteral("Vantrel")));
    cad::postCommand(QStringLiteral("_.MENULOAD\n%1\n").arg(path));  // a path with a blank
    // The group was loaded as "Vantrel" and is found as "VANTREL": group names are matched without
    // regard to case.
    EXPECT_TRUE(cad::isMenuGroupLoaded(QStringLiteral("VANTREL")));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nMenu group Vantrel loaded.")));

    QString group;
    EXPECT_EQ(cad::menuLoad(plain.fileName(), &group), cad::Es::eOk);  // no group line: the file's name
    EXPECT_EQ(group, QStringLiteral("Other"));
    EXPECT_EQ(cad::menuLoad(work + QStringLiteral("/none.mnu")), cad::Es::eFileNotFound);
    // "Other" was loaded after "Vantrel" yet comes first, so the list is not in load order.
    EXPECT_EQ(cad::loadedMenuGroups(), (QStringList{QStringLiteral("Other"), QStringLiteral("Vantrel")}));
}

// MENULOAD shows the tool bars of the menu file in the main window: floating where the file
// places them or docked on their side, shown or hidden; a button types its macro when clicked;
// MENUUNLOAD takes them away.
TEST_F(Editor, MenuToolbarsRunTheirMacrosAndGoWithTheirGroup)
{
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(work + QStringLiteral("/tool16.bmp"), "BMP"));
    const QString path = work + QStringLiteral("/Tools.mnu");
    QFile menu(path);
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    // Two tool bars: a floating shown one whose button has a real small image and a missing large
    // one, and a hidden one docked left. The ***POP1 section's button belongs to no tool bar, so
    // only two bars are made.
    menu.write("***MENUGROUP=Tools\r\n\r\n***TOOLBARS\r\n**Floating\r\n"
               "ID_Float   [_Toolbar(\"Tools, floating\", _Floating, _Show, 300, 200, 1)]\r\n"
               "ID_Run     [_Button(\"Run it\", \"" + QFile::encodeName(work) + "/tool16.bmp\", \"missing24.bmp\")]^C^CRUN_IT\r\n"
               "**Docked\r\n"
               "ID_Dock    [_Toolbar(\"Docked\", _Left, _Hide, 0, 0, 1)]\r\n"
               "ID_Two     [_Button(\"Two\", \"\", \"\")]RUN_IT;RUN_IT\r\n"
               "***POP1\r\n**Menu\r\nID_Not      [_Button(\"Not a tool bar\", \"\", \"\")]RUN_IT\r\n");
    menu.close();

    QMainWindow window;
    window.setGeometry(100, 50, 800, 600);
    cad::setMainWindow(&window);
    window.show();
    int runs = 0;
    // RUN_IT counts its runs, so the macros' effect is measured by the counter.
    cad::commandStack().addCommand(QStringLiteral("TEST_MENU"), QStringLiteral("RUN_IT"), QString(), 0, [&] { ++runs; });

    cad::postCommand(QStringLiteral("_.MENULOAD\n%1\n").arg(path));
    // The lowercase group name finds the bars of group "Tools".
    const QList<QToolBar*> bars = cad::menuToolbars(QStringLiteral("tools"));
    ASSERT_EQ(bars.size(), 2);
    QToolBar* floating = bars[0];
    EXPECT_EQ(floating->windowTitle(), QStringLiteral("Tools, floating"));
    EXPECT_TRUE(floating->isWindow());
    EXPECT_TRUE(floating->isVisible());
    // (400,250) is the window's origin (100,50) plus the file's (300,200): floating positions are
    // taken from the main window.
    EXPECT_EQ(floating->pos(), QPoint(400, 250));
    ASSERT_EQ(floating->actions().size(), 1);
    QAction* run = floating->actions()[0];
    EXPECT_EQ(run->toolTip(), QStringLiteral("Run it"));
    // The icon comes from the small image even though the large one is missing.
    EXPECT_FALSE(run->icon().isNull());
    QToolBar* docked = bars[1];
    EXPECT_EQ(window.toolBarArea(docked), Qt::LeftToolBarArea);
    EXPECT_FALSE(docked->isVisible());

    // A click types the macro: ^C cancels what is pending, ";" and the macro's end are Enter.
    cad::inputStream().type(QStringLiteral("half typ"));
    // The two "^C" throw away the pending "half typ", so RUN_IT runs once.
    run->trigger();
    EXPECT_EQ(runs, 1);
    // "RUN_IT;RUN_IT" runs the command twice: the ";" and the macro's end each act as Enter,
    // bringing the count to 3.
    docked->actions()[0]->trigger();
    EXPECT_EQ(runs, 3);

    cad::postCommand(QStringLiteral("MENUUNLOAD\ntools\n"));
    EXPECT_FALSE(cad::isMenuGroupLoaded(QStringLiteral("Tools")));
    EXPECT_TRUE(window.findChildren<QToolBar*>().isEmpty());
    EXPECT_TRUE(printed().contains(QStringLiteral("\nMenu group tools unloaded.")));
    cad::commandStack().removeGroup(QStringLiteral("TEST_MENU"));
    cad::setMainWindow(nullptr);
}

// A floating tool bar stays on the screen whatever position its file gives.
TEST_F(Editor, FloatingToolbarsStayOnTheScreen)
{
    const QString path = qEnvironmentVariable("VANTREL_TEST_WORK") + QStringLiteral("/Far.mnu");
    QFile menu(path);
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    // The extreme int positions would leave the screen, or overflow once the window's origin is
    // added; the loop below checks each bar still lies inside the available screen area.
    menu.write("***MENUGROUP=Far\r\n***TOOLBARS\r\n"
               "**Right\r\nID_R [_Toolbar(\"Right\", _Floating, _Show, 2147483647, 2147483647, 1)]\r\n"
               "ID_B [_Button(\"B\", \"\", \"\")]X\r\n"
               "**Left\r\nID_L [_Toolbar(\"Left\", _Floating, _Show, -2147483648, -2147483648, 1)]\r\n"
               "ID_C [_Button(\"C\", \"\", \"\")]X\r\n");
    menu.close();
    QMainWindow window;
    window.setGeometry(100, 50, 400, 300);
    cad::setMainWindow(&window);
    window.show();
    ASSERT_EQ(cad::menuLoad(path), cad::Es::eOk);
    const QRect screen = window.screen()->availableGeometry();
    const QList<QToolBar*> bars = cad::menuToolbars(QStringLiteral("Far"));
    ASSERT_EQ(bars.size(), 2);
    for (QToolBar* bar : bars)
        EXPECT_TRUE(screen.contains(bar->geometry())) << bar->windowTitle().toStdString();
    EXPECT_TRUE(cad::menuUnload(QStringLiteral("Far")));
    cad::setMainWindow(nullptr);
}

// Laying out a label longer than a screen is wide, or more tool bars than a screen holds, hangs
// the window: such a file is refused with a line saying why, and the group loaded before stays.
TEST_F(Editor, MenuFilesNoScreenCanShowAreRefused)
{
    const QString path = qEnvironmentVariable("VANTREL_TEST_WORK") + QStringLiteral("/Huge.mnu");
    const QByteArray header = "***MENUGROUP=Huge\r\n***TOOLBARS\r\n";
    // Builds one tool bar section holding a single button with the given bar name and label.
    const auto bar = [](const QByteArray& name, const QByteArray& label) {
        return "**B\r\nID_B [_Toolbar(\"" + name + "\", _Floating, _Show, 10, 10, 1)]\r\nID_X [_Button(\"" + label
               + "\", \"\", \"\")]X\r\n";
    };
    // Truncates, so each case replaces the whole file rather than adding to it.
    const auto write = [&](const QByteArray& body) {
        QFile menu(path);
        ASSERT_TRUE(menu.open(QIODevice::WriteOnly | QIODevice::Truncate));
        menu.write(header + body);
    };
    const QByteArray longLabel(100000, 'W');
    struct Case {
        const char* what;
        QByteArray body;
        const char* why;
    };
    // The refusal line names which tool bar is too wide, counting from 1, or says how many bars
    // there are.
    const Case cases[] = {
        {"button label", bar("Bar", "Run") + bar("Long", longLabel), "Tool bar 2 of "},
        {"tool bar name", bar(longLabel, "Run"), "Tool bar 1 of "},
        {"10,000 tool bars", bar("Bar", "Run").repeated(10000), "has 10000 tool bars, more than a screen holds"},
    };
    QMainWindow window;
    cad::setMainWindow(&window);
    window.show();
    write(bar("Bar", "Run"));
    // A valid file is loaded first; each refused load must leave its one tool bar in place, as
    // checked below.
    ASSERT_EQ(cad::menuLoad(path), cad::Es::eOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.body);
        // Clears the echo so the refusal check sees only this case's message.
        cad::clearCommandLineText();
        EXPECT_EQ(cad::menuLoad(path), cad::Es::eInvalidInput);
        EXPECT_TRUE(printed().contains(QString::fromLatin1(c.why))) << printed().left(300).toStdString();
        EXPECT_EQ(cad::menuToolbars(QStringLiteral("Huge")).size(), 1);
    }
    EXPECT_TRUE(cad::menuUnload(QStringLiteral("Huge")));
    cad::setMainWindow(nullptr);
}

// A menu file declares no encoding: one saved in Big5 reads so on a Traditional Chinese system,
// and its group unloads by the name it shows.
TEST_F(Editor, MenuFilesOfTheSystemCodePageRead)
{
    const QString path = qEnvironmentVariable("VANTREL_TEST_WORK") + QStringLiteral("/big5.mnu");
    QFile menu(path);
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    // 管線工具, 插入閥門標示 in Big5
    menu.write("***MENUGROUP=\xBA\xDE\xBDu\xA4u\xA8\xE3\r\n***TOOLBARS\r\n**Bar\r\n"
               "ID_Bar [_Toolbar(\"\xBA\xDE\xBDu\", _Floating, _Show, 10, 10, 1)]\r\n"
               "ID_Tag [_Button(\"\xB4\xA1\xA4J\xBB\xD6\xAA\xF9\xBC\xD0\xA5\xDC\", \"\", \"\")]^C^CRUN_IT\r\n");
    menu.close();
    QMainWindow window;
    cad::setMainWindow(&window);
    // LC_ALL is changed only around menuLoad and put back before any ASSERT can return, so a
    // failure never leaves the locale changed for later tests.
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "zh_TW.UTF-8");
    QString group;
    const cad::Es loaded = cad::menuLoad(path, &group);
    qputenv("LC_ALL", saved);
    ASSERT_EQ(loaded, cad::Es::eOk);
    EXPECT_EQ(group, QString::fromUtf8("管線工具"));
    const QList<QToolBar*> bars = cad::menuToolbars(group);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->windowTitle(), QString::fromUtf8("管線"));
    ASSERT_EQ(bars[0]->actions().size(), 1);
    EXPECT_EQ(bars[0]->actions()[0]->toolTip(), QString::fromUtf8("插入閥門標示"));
    // The group unloads by the name as it was decoded, not by the file's raw bytes.
    cad::postCommand(QString::fromUtf8("MENUUNLOAD\n管線工具\n"));
    EXPECT_FALSE(cad::isMenuGroupLoaded(QString::fromUtf8("管線工具")));
    EXPECT_TRUE(window.findChildren<QToolBar*>().isEmpty());
    cad::setMainWindow(nullptr);
}

TEST_F(Editor, SystemVariablesAreTyped)
{
    cad::resetSysVars();
    struct Case { const char* name; cad::SysVarValue value; int rc; };
    // Names are matched without regard to case. ORTHOMODE 2 is rejected as out of range, and a
    // string for the integer ATTREQ is rejected as the wrong type. A real number for the point
    // LASTPOINT is rejected too, and an unknown name gives RTERROR.
    const Case cases[] = {
        {"orthomode", 1, cad::RTNORM},
        {"ORTHOMODE", 2, cad::RTREJ},
        {"ATTREQ", QStringLiteral("1"), cad::RTREJ},
        {"CMDECHO", 0, cad::RTNORM},
        {"LASTPOINT", cad::SysVarPoint{1, 2, 3}, cad::RTNORM},
        {"LASTPOINT", 1.5, cad::RTREJ},
        {"NOSUCHVAR", 1, cad::RTERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cad::setVar(QString::fromLatin1(c.name), c.value), c.rc) << c.name;
    EXPECT_EQ(cad::getVarInt(QStringLiteral("ORTHOMODE")), 1);
    EXPECT_EQ(cad::getVarInt(QStringLiteral("CMDECHO")), 0);
    // ATTREQ keeps the value from resetSysVars because the rejected set changed nothing.
    EXPECT_EQ(cad::getVarInt(QStringLiteral("ATTREQ")), 1);
    cad::SysVarValue v;
    ASSERT_EQ(cad::getVar(QStringLiteral("lastpoint"), &v), cad::RTNORM);
    EXPECT_EQ(std::get<cad::SysVarPoint>(v), (cad::SysVarPoint{1, 2, 3}));
    EXPECT_EQ(cad::getVar(QStringLiteral("NOSUCHVAR"), &v), cad::RTERROR);
    // Resets again so values set here do not reach later tests.
    cad::resetSysVars();
}

TEST_F(Editor, APromptWaitsForKeysWhenAPersonCanType)
{
    cad::setInteractive(true);
    // The quit handler clears the input stream; the last case shows this ends the waiting prompt
    // with RTCAN.
    cad::setQuitHandler([] { cad::inputStream().clear(); });  // as the host does
    const QString esc(QChar(cad::kEscape));
    struct Case {
        QStringList keys;  // typed one piece after the other while the prompt waits
        bool quit;
        int rc;
        QString text;
    };
    const Case cases[] = {
        {{"typed ", "text\n"}, false, cad::RTNORM, "typed text"},
        {{"abc", esc}, false, cad::RTCAN, ""},
        {{"\n"}, false, cad::RTNONE, ""},
        {{"half"}, true, cad::RTCAN, ""},  // the host quits while the prompt waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(u'|').toStdString());
        // Clears the previous case's quit request, so the prompt waits again.
        cad::clearQuitRequest();
        int delay = 0;
        // Keys arrive 10 ms apart while getString waits. In the last case "half" arrives at 10 ms
        // and the quit at 20 ms, before any Enter.
        for (const QString& k : c.keys)
            QTimer::singleShot(delay += 10, [k] { cad::inputStream().type(k); });
        if (c.quit)
            QTimer::singleShot(delay += 10, [] { cad::requestQuit(); });
        QString text;
        EXPECT_EQ(cad::getString(true, QStringLiteral("\nText: "), &text), c.rc);
        EXPECT_EQ(text, c.text);
    }
    cad::setQuitHandler({});
    cad::setInteractive(false);
}
