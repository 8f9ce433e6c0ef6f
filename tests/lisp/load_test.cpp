// Loading Lisp files through the host's file search.
#include "lisptest.h"

#include <QDir>

class LispLoad : public LispTest {
protected:
    void SetUp() override
    {
        LispTest::SetUp();
        m_support = cad::supportFolder();
        cad::setSupportFolder(qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/lisp/"));
    }
    void TearDown() override
    {
        cad::setSupportFolder(m_support);
        LispTest::TearDown();
    }
    QString m_support;
};

TEST_F(LispLoad, FindsTheFileAndGivesItsLastValue)
{
    const QString data = qEnvironmentVariable("VANTREL_TEST_DATA");
    struct Case {
        QString text;
        QString value;
    };
    const Case cases[] = {
        {QStringLiteral("(load \"routines\")"), QStringLiteral("42")},  // ".lsp" added, found in the support folder
        {QStringLiteral("(load \"routines.lsp\")"), QStringLiteral("42")},
        {QStringLiteral("(Load \"%1/lisp/routines.lsp\")").arg(data), QStringLiteral("42")},
        {QStringLiteral("(load \"%1\\\\lisp\\\\routines.lsp\")").arg(data), QStringLiteral("42")},  // backslashes
        {QStringLiteral("(load \"missing\" 'none)"), QStringLiteral("NONE")},
        {QStringLiteral("(load \"%1/lisp\")").arg(data), QStringLiteral("error")},  // a folder is no file
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.text), c.value) << c.text.toStdString();
    EXPECT_EQ(value(QStringLiteral("loaded-count")), QStringLiteral("4"));
    EXPECT_EQ(value(QStringLiteral("(greet \"Vantrel\")")), QStringLiteral("\"Hello, Vantrel\\n\""));
}

TEST_F(LispLoad, AnErrorInAFileStopsTheLoadThere)
{
    EXPECT_EQ(errorOf(QStringLiteral("(progn (load \"fails\") (setq caller-went-on t))")),
              QStringLiteral("bad argument type: consp: 1"));
    EXPECT_EQ(value(QStringLiteral("(list half-loaded never caller-went-on (type broken-after))")),
              QStringLiteral("(T nil nil USUBR)"));
}

TEST_F(LispLoad, APostedLoadLineRunsFromTheCommandLine)
{
    cad::postCommand(QStringLiteral("\x1b\x1b\x1b(Load \"%1/lisp/routines.lsp\")\n").arg(qEnvironmentVariable("VANTREL_TEST_DATA")));
    EXPECT_TRUE(printed().endsWith(QStringLiteral("/lisp/routines.lsp\")\n42\nCommand: "))) << printed().toStdString();
}
