// The Lisp calls of other modules' functions: the wizard's answers, and the conversion call that
// goes out whatever happens to it.
#include "bar/drawing/lisputils.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/lisp.h"
#include "ui/messagebox.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Each test starts with exactly one new, empty document open and closes every document at the end,
// so nothing a test defines in Lisp carries into the next.
class LispUtils : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::documentManager().closeAllDocuments();
        cad::documentManager().createNewDocument();
    }
    void TearDown() override { cad::documentManager().closeAllDocuments(); }
};

TEST_F(LispUtils, TheWizardsAnswerDecides)
{
    // No wizard module: no value.
    EXPECT_FALSE(InvokeLumeko("/x/draw.lsp", "draw"));

    std::vector<cad::LispValue> got;
    cad::LispValue answer;
    // The lambda captures got and answer by reference, so each case below changes what lumeko
    // returns just by assigning answer, without defining the function again.
    ASSERT_EQ(cad::defineLispFunction("lumeko",
                                      [&](const std::vector<cad::LispValue>& args) {
                                          got = args;
                                          return cad::LispResult::ok(answer);
                                      }),
              cad::RTNORM);
    const struct {
        cad::LispValue answer;
        bool expected;
    } cases[] = {
        {cad::LispValue::integer(1), true},
        {cad::LispValue::integer(-1), false},
        {cad::LispValue::noValue(), false},
        {cad::LispValue::t(), true},
    };
    // Integer 1 and T count as a yes; -1 and nil count as a no. The printed answer names the
    // failing case.
    for (const auto& c : cases) {
        answer = c.answer;
        EXPECT_EQ(InvokeLumeko(QStringLiteral("/x/管 draw.lsp"), "draw"), c.expected) << c.answer.print().toStdString();
    }
    // got holds only the arguments of the last call, since each call overwrites it. There are two
    // arguments, the path and the function name, and the path with its non-ASCII character arrives
    // unchanged.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].toQString(), QStringLiteral("/x/管 draw.lsp"));
    EXPECT_EQ(got[1].toQString(), "draw");

    // Defined again to fail, the wizard's call gives false, just like having no wizard at all.
    cad::defineLispFunction("lumeko", [](const std::vector<cad::LispValue>&) { return cad::LispResult::error(); });
    EXPECT_FALSE(InvokeLumeko("/x/draw.lsp", "draw"));
}

TEST_F(LispUtils, TheConversionGetsTheDate)
{
    cad::clearCommandLineText();
    QStringList boxes;
    // The answerer collects each box's text and presses OK. The answerer it replaces is kept and
    // put back at the end.
    const ui::MessageBoxAnswerer old = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& r) {
        boxes << r.text;
        return ui::IDOK;
    });
    EXPECT_TRUE(InvokeKodrinLsp());  // not defined: said in a box, then the line
    // After the box, the command line gets a fresh prompt.
    EXPECT_EQ(cad::commandLineText(), "\nCommand:");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("tvkodrinlsp")) << boxes[0].toStdString();

    std::vector<cad::LispValue> got;
    cad::defineLispFunction("tvkodrinlsp", [&](const std::vector<cad::LispValue>& args) {
        got = args;
        return cad::LispResult::ok(cad::LispValue::integer(0));
    });
    EXPECT_TRUE(InvokeKodrinLsp());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].isInteger());
    const QDate today = QDate::currentDate();
    // The date goes out as one integer, year * 10000 + month * 100 + day. For example, month 3 and
    // day 5 add 305 to the year times 10000.
    EXPECT_EQ(got[0].toInt(), today.year() * 10000 + today.month() * 100 + today.day());
    EXPECT_EQ(boxes.size(), 1);  // it ran: nothing more said
    ui::setMessageBoxAnswerer(old);
}

}  // namespace
