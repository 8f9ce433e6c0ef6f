// Functions that modules define, their invocation from C++ and from posted texts, and their end
// when the module is unloaded.
#include "lisptest.h"

#include "cad/ads.h"
#include "cad/linker.h"

using LispFunctions = LispTest;

TEST_F(LispFunctions, AModuleFunctionCalledFromAPostedText)
{
    // seen is captured by reference, so the callback's copy of the arguments stays readable after
    // postCommand returns.
    std::vector<cad::LispValue> seen;
    // The callback answers a one-element list holding the dotted pair (1000 . "ID-7"), which the
    // command line must then print.
    ASSERT_EQ(cad::defineLispFunction(QStringLiteral("tvtest"),
                                      [&](const std::vector<cad::LispValue>& args) {
                                          seen = args;
                                          return cad::LispResult::ok(cad::LispValue::list(
                                              {cad::LispValue::cons(cad::LispValue::integer(1000), cad::LispValue::string(std::string("ID-7")))}));
                                      }),
              cad::RTNORM);
    // The name is given in mixed case and still reaches tvtest; the arguments are evaluated before
    // the callback sees them, so (+ 1 1) arrives as 2 and the quoted pair arrives as data.
    cad::postCommand(QStringLiteral("(TvTest 1 2.5 \"s\" '(a . b) (+ 1 1))\n"));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].toInt(), 1);
    EXPECT_EQ(seen[1].toReal(), 2.5);
    EXPECT_EQ(seen[2].bytes(), "s");
    EXPECT_EQ(seen[3].print(), QStringLiteral("(A . B)"));
    EXPECT_EQ(seen[4].toInt(), 2);
    // The returned list is echoed on its own line and followed by the next prompt.
    EXPECT_TRUE(printed().endsWith(QStringLiteral("\n((1000 . \"ID-7\"))\nCommand: "))) << printed().toStdString();
    // A function defined from C++ reports its type as EXRXSUBR.
    EXPECT_EQ(value(QStringLiteral("(type tvtest)")), QStringLiteral("EXRXSUBR"));

    // An undefined function fails as the host fails it.
    cad::clearCommandLineText();
    // The command line was cleared first, so endsWith sees only this line's echo, the host's error
    // and the prompt.
    cad::postCommand(QStringLiteral("(TVTL_SHELLOPEN \"c:/a b/x.doc\")\n"));
    EXPECT_TRUE(printed().endsWith(QStringLiteral("(TVTL_SHELLOPEN \"c:/a b/x.doc\")"
                                                  "\n; error: no function definition: TVTL_SHELLOPEN\nCommand: ")))
        << printed().toStdString();

    // Undefining by the upper-case name removes the function, and calling it afterwards fails the
    // same way an unknown name does.
    EXPECT_EQ(cad::undefineLispFunction(QStringLiteral("TVTEST")), cad::RTNORM);
    EXPECT_EQ(errorOf(QStringLiteral("(tvtest)")), QStringLiteral("no function definition: TVTEST"));
    // A second undefine fails because the name is no longer defined.
    EXPECT_EQ(cad::undefineLispFunction(QStringLiteral("tvtest")), cad::RTERROR);
    EXPECT_EQ(cad::undefineLispFunction(QStringLiteral("car")), cad::RTERROR);  // only module functions
    // A name containing a space is refused, and so is an empty callback.
    EXPECT_EQ(cad::defineLispFunction(QStringLiteral("two words"), [](const auto&) { return cad::LispResult{}; }), cad::RTERROR);
    EXPECT_EQ(cad::defineLispFunction(QStringLiteral("nofn"), {}), cad::RTERROR);
}

TEST_F(LispFunctions, InvokeAnswersNormalOrError)
{
    // lumeko fails with RTFAIL unless it gets two strings; otherwise it answers 1 when ':' is the
    // second byte of the first string, else -1. With "c:/data/item.lsp", find gives 1, so the
    // answer is 1; with "data/item.lsp", find gives npos, so the answer is -1.
    cad::defineLispFunction(QStringLiteral("lumeko"), [](const std::vector<cad::LispValue>& args) {
        if (args.size() < 2 || !args[0].isString() || !args[1].isString())
            return cad::LispResult::error(cad::RTFAIL);
        return cad::LispResult::ok(cad::LispValue::integer(args[0].bytes().find(':') == 1 ? 1 : -1));
    });
    // quiet answers a default LispResult, which sets no value.
    cad::defineLispFunction(QStringLiteral("quiet"), [](const auto&) { return cad::LispResult{}; });
    // thrower raises a C++ exception, which invokeLisp must turn into an RTERROR result.
    cad::defineLispFunction(QStringLiteral("thrower"), [](const auto&) -> cad::LispResult { throw std::runtime_error("broken"); });
    // tvdraw is a Lisp defun, so invokeLisp must reach user functions as well as C++ ones.
    cad::evaluateLisp(QStringLiteral("(defun tvdraw (folder / n) (setq n (strcat folder \"x.BOM\")) n)"));

    using V = cad::LispValue;
    const V path = V::string(std::string("c:/data/item.lsp"));
    const V name = V::string(std::string("tvdraw"));
    struct Case {
        QString function;
        std::vector<V> args;
        int rc;
        QString result;
        QString error;  // the error line printed, if any
    };
    // On RTERROR the result prints as nil; a callback's RTFAIL becomes "function failed: NAME",
    // and an exception becomes "exception in NAME: " followed by its text. Calling an undefined
    // name or an invalid name fails without printing an error line.
    const Case cases[] = {
        {QStringLiteral("lumeko"), {path, name}, cad::RTNORM, QStringLiteral("1"), {}},
        {QStringLiteral("LUMEKO"), {V::string(std::string("data/item.lsp")), name}, cad::RTNORM, QStringLiteral("-1"), {}},
        {QStringLiteral("lumeko"), {path}, cad::RTERROR, QStringLiteral("nil"), QStringLiteral("function failed: LUMEKO")},
        {QStringLiteral("quiet"), {}, cad::RTNORM, QString(), {}},
        {QStringLiteral("thrower"), {}, cad::RTERROR, QStringLiteral("nil"), QStringLiteral("exception in THROWER: broken")},
        {QStringLiteral("tvdraw"), {V::string(std::string("c:/items/"))}, cad::RTNORM, QStringLiteral("\"c:/items/x.BOM\""), {}},
        {QStringLiteral("tvdraw"), {}, cad::RTERROR, QStringLiteral("nil"), QStringLiteral("too few arguments")},
        {QStringLiteral("strcat"), {V::string(std::string("a")), V::string(std::string("b"))}, cad::RTNORM, QStringLiteral("\"ab\""), {}},
        {QStringLiteral("tvkodrinlsp"), {V::integer(20050730)}, cad::RTERROR, QStringLiteral("nil"), {}},  // silent
        {QStringLiteral("bad name"), {}, cad::RTERROR, QStringLiteral("nil"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function.toStdString());
        cad::clearCommandLineText();
        // result starts as T, so a printed "nil" proves invokeLisp overwrote it, and quiet's empty
        // print shows the value was replaced even though the callback set none.
        V result = V::t();
        EXPECT_EQ(cad::invokeLisp(c.function, c.args, &result), c.rc);
        EXPECT_EQ(result.print(), c.result);
        // Either nothing is printed, or exactly one error line with nothing before or after it.
        EXPECT_EQ(printed(), c.error.isEmpty() ? QString() : QStringLiteral("\n; error: ") + c.error);
    }
}

TEST_F(LispFunctions, EachDrawingHasItsOwnLisp)
{
    cad::Document* first = cad::curDoc();
    value(QStringLiteral("(setq where 'first)"));
    cad::defineLispFunction(QStringLiteral("tvfirst"), [](const auto&) { return cad::LispResult{}; });
    // The new document becomes current, and its Lisp has neither the variable nor the C++ function
    // defined in the first one.
    cad::Document* second = cad::documentManager().createNewDocument();
    EXPECT_EQ(value(QStringLiteral("(list where (type tvfirst))")), QStringLiteral("(nil nil)"));
    value(QStringLiteral("(setq where 'second)"));
    // Going back to the first drawing brings back its own value of where and its module function.
    cad::documentManager().activateDocument(first);
    EXPECT_EQ(value(QStringLiteral("(list where (type tvfirst))")), QStringLiteral("(FIRST EXRXSUBR)"));
    // Closing the second drawing leaves the first one's variables as they were.
    cad::documentManager().closeDocument(second);
    EXPECT_EQ(value(QStringLiteral("where")), QStringLiteral("FIRST"));
}

TEST_F(LispFunctions, AModulesFunctionsEndWithTheModule)
{
    const QString module = QStringLiteral(LISP_TEST_MODULE);
    // The module's entry defines lmod-doc, lmod-keep and the coded functions on each drawing's
    // load message.
    ASSERT_TRUE(cad::loadModule(module));  // defines its functions for the open drawing
    cad::Document* first = cad::curDoc();
    cad::Document* second = cad::documentManager().createNewDocument();  // and for a new one
    EXPECT_EQ(value(QStringLiteral("(lmod-doc 1 \"two\")")), QStringLiteral("(1 \"two\")"));

    // Closing one drawing undefines its functions there only.
    cad::documentManager().closeDocument(second);
    // Closing the second drawing sends that drawing's unload message, which undefines lmod-doc
    // there; the first drawing still answers lmod-doc.
    ASSERT_EQ(cad::curDoc(), first);
    EXPECT_EQ(value(QStringLiteral("(lmod-doc 3)")), QStringLiteral("(3)"));

    // Unloading the module removes even the functions it never undefined (one of them defined
    // outside its entry point), and disarms a copy that a variable holds.
    EXPECT_EQ(value(QStringLiteral("(progn (setq kept lmod-keep) (kept))")), QStringLiteral("\"kept\""));
    // The LMOD_DEFINE command defines lmod-late while no entry message is being handled, and the
    // unload must still find it.
    EXPECT_EQ(value(QStringLiteral("(progn (command \"LMOD_DEFINE\") (lmod-late))")), QStringLiteral("\"kept\""));
    // unloadModule must remove every function the module defined, in every drawing, whether or not
    // the module undefined them itself.
    ASSERT_TRUE(cad::unloadModule(module));
    EXPECT_EQ(errorOf(QStringLiteral("(lmod-keep)")), QStringLiteral("no function definition: LMOD-KEEP"));
    EXPECT_EQ(errorOf(QStringLiteral("(lmod-late)")), QStringLiteral("no function definition: LMOD-LATE"));
    EXPECT_EQ(errorOf(QStringLiteral("(lmod-doc)")), QStringLiteral("no function definition: LMOD-DOC"));
    // The value copied into kept still names LMOD-KEEP, and calling it now fails as an undefined
    // function.
    EXPECT_EQ(errorOf(QStringLiteral("(kept)")), QStringLiteral("no function definition: LMOD-KEEP"));
    cad::LispValue v;
    // invokeLisp from C++ also fails once the module is gone.
    EXPECT_EQ(cad::invokeLisp(QStringLiteral("lmod-keep"), {}, &v), cad::RTERROR);
}

TEST_F(LispFunctions, FunctionsByCodeReachTheirModulesEntry)
{
    const QString module = QStringLiteral(LISP_TEST_MODULE);
    // Without a loaded module no entry is running, so defun fails, no function code is current
    // (-1), and retInt has no call to answer.
    EXPECT_EQ(cad::defun(QStringLiteral("nobody"), 0), cad::RTERROR);  // no module's entry runs
    EXPECT_EQ(cad::getFunCode(), -1);
    EXPECT_EQ(cad::retInt(1), cad::RTERROR);
    ASSERT_TRUE(cad::loadModule(module));

    // Arguments go to the entry as result buffers and its result list comes back as Lisp.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"(lmod-code)", "(0)"},
        {"(lmod-code 7 100000 2.5 \"a\\\"b\" nil t)", "(0 7 100000 2.5 \"a\\\"b\" nil T)"},
        // Lists of two or three numbers are points.
        {"(lmod-code '(1 2.0 3) '(1 2) '((1 . \"x\") (2 3 . 4)))", "(0 (1.0 2.0 3.0) (1.0 2.0) ((1 . \"x\") (2 3 . 4)))"},
        {"(lmod-code '(\"s\" (nil)))", "(0 (\"s\" (nil)))"},
    };
    // The module answers lmod-code by returning its code 0 followed by the arguments as result
    // buffers. Lists of two or three numbers come back as points of reals, so '(1 2.0 3) becomes
    // (1.0 2.0 3.0), while longer or mixed lists keep their shape.
    for (const auto& c : cases)
        EXPECT_EQ(value(QString::fromLatin1(c.call)), QString::fromLatin1(c.result)) << c.call;
    // lmod-void sets no result, and the evaluation carries on to the next form.
    EXPECT_EQ(value(QStringLiteral("(progn (lmod-void) 'went-on)")), QStringLiteral("WENT-ON"));
    // lmod-fails has code 2, which falls to the module's default branch and returns RSERR; the
    // host reports that as "function failed".
    EXPECT_EQ(errorOf(QStringLiteral("(lmod-fails 1)")), QStringLiteral("function failed: LMOD-FAILS"));
    // Once a call has finished, no function code is left current.
    EXPECT_EQ(cad::getFunCode(), -1);  // no call remains current after one

    // Undefined by name in the drawing that runs it; the others stay.
    EXPECT_EQ(value(QStringLiteral("(list (lmod-undef \"lmod-code\") (lmod-undef \"lmod-code\"))")), QStringLiteral("(T nil)"));
    EXPECT_EQ(errorOf(QStringLiteral("(lmod-code)")), QStringLiteral("no function definition: LMOD-CODE"));
    ASSERT_TRUE(cad::unloadModule(module));
    // The functions that were not undefined by name end with the module unload.
    EXPECT_EQ(errorOf(QStringLiteral("(lmod-void)")), QStringLiteral("no function definition: LMOD-VOID"));
}

TEST(ResultBuffers, RoundTripAndMalformedLists)
{
    using cad::ResBuf;
    // A 2D point travels as RTPOINT, a 3D one as RT3DPOINT; integers as short or long.
    const cad::ResBufList bufs = cad::toResBufs(
        {cad::LispValue::integer(40000), cad::LispValue::list({cad::LispValue::real(1), cad::LispValue::real(2)})});
    ASSERT_EQ(bufs.size(), 2u);
    // 40000 lies outside the short range of -32768..32767, so it travels as RTLONG; the list of
    // two reals is sent as a 2D point.
    EXPECT_EQ(bufs[0].restype, cad::RTLONG);
    EXPECT_EQ(bufs[1].restype, cad::RTPOINT);

    // Each list breaks the list structure in one way, and fromResBufs must answer nil for every
    // one of them instead of a partial value.
    const cad::ResBufList malformed[] = {
        {ResBuf::code(cad::RTLB), ResBuf::shortInt(1)},                        // no end
        {ResBuf::shortInt(1), ResBuf::code(cad::RTLE)},                        // an end without a start
        {ResBuf::code(cad::RTLB), ResBuf::shortInt(1), ResBuf::code(cad::RTDOTE)},  // a dot without a head
        {ResBuf::shortInt(1), ResBuf::shortInt(2)},                            // two values, no list
    };
    for (const cad::ResBufList& list : malformed)
        EXPECT_TRUE(cad::fromResBufs(list).isNil());
}
