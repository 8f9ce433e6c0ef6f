// Errors as the host reports them, the user's *error* function, and the local variables of
// defun, which are restored however the function ends.
#include "lisptest.h"

using LispErrors = LispTest;

// Each case goes through errorOf, which clears the command line first, so the printed text holds
// only that case's output; counting "; error:" then checks that the host printed the message once
// and not again on the way out.
TEST_F(LispErrors, PrintTheHostsMessageAndStopTheEvaluation)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // errorOf returns everything after the 10 characters of "\n; error: " up to the end of the
    // printed text, so each expected message must be the whole tail; for "(car 1)" this means
    // nothing may print after "bad argument type: consp: 1". Reader errors such as an unclosed "(+
    // 1" come through the same path as runtime errors.
    const Case cases[] = {
        {"(foo 1)", "no function definition: FOO"},
        {"(TVTL_SHELLOPEN \"c:/a b/x.doc\")", "no function definition: TVTL_SHELLOPEN"},
        {"(+ 1 \"a\")", "bad argument type: numberp: \"a\""},
        {"(car 1)", "bad argument type: consp: 1"},
        {"(strcat \"a\" 1)", "bad argument type: stringp: 1"},
        {"(repeat 1.5 1)", "bad argument type: fixnump: 1.5"},
        {"(length '(1 . 2))", "bad argument type: listp: (1 . 2)"},
        {"(setq 1 2)", "bad argument type: symbolp: 1"},
        {"(distance '(0) '(1 1))", "bad argument type: pointp: (0)"},
        {"(substr \"abc\" 0)", "bad argument value: 0"},
        {"(chr -1)", "bad argument value: -1"},
        {"(/ 1 0)", "divide by zero"},
        {"(/ 1.0 0)", "divide by zero"},
        {"(rem 1 0)", "divide by zero"},
        {"(sqrt -1)", "function undefined for argument: -1"},
        {"(setq)", "too few arguments"},
        {"(setq a)", "too few arguments"},
        {"(car)", "too few arguments"},
        {"(car '(1) 2)", "too many arguments"},
        {"(if)", "too few arguments"},
        {"(progn (defun two (a b) a) (two 1))", "too few arguments"},
        {"(progn (defun two (a b) a) (two 1 2 3))", "too many arguments"},
        {"(1 2)", "bad function: 1"},
        {"(progn (setq notfn 5) (notfn))", "bad function: 5"},
        {"(apply 'and '(1))", "bad function: #<SUBR: AND>"},
        {"(+ 1", "malformed list on input"},
        {"'", "malformed list on input"},
        {"1)", "extra right paren on input"},
        {"\"abc", "malformed string on input"},
        {"'(1 . 2 3)", "misplaced dot on input"},
        {"'(. 1)", "misplaced dot on input"},
        {"(load \"nosuchfile\")", "LOAD failed: \"nosuchfile\""},
        {"(setvar \"NOSUCHVAR\" 1)", "variable setting rejected: \"NOSUCHVAR\" 1"},
        {"(setvar \"ORTHOMODE\" 5)", "variable setting rejected: \"ORTHOMODE\" 5"},
        {"(setvar \"ORTHOMODE\" \"1\")", "variable setting rejected: \"ORTHOMODE\" \"1\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.error)) << c.text;
        // A count of one also shows that no earlier case's output leaked into this one.
        EXPECT_EQ(printed().count(QStringLiteral("; error:")), 1) << c.text;
    }

    // The evaluation ends at the error: what follows does not run, and the result is an error.
    cad::LispValue v = cad::LispValue::t();
    // v starts as T so that the later isNil check proves evaluateLisp wrote nil on the error
    // rather than leaving the value as it was.
    EXPECT_EQ(cad::evaluateLisp(QStringLiteral("(setq z 1) (progn (car 1) (setq z 2)) (setq z 3)"), &v), cad::RTERROR);
    EXPECT_TRUE(v.isNil());
    // z stays 1: the second form stopped at (car 1) before (setq z 2), and the third top-level
    // form (setq z 3) never ran either, so an error ends the whole text, not just the form it
    // happened in.
    EXPECT_EQ(value(QStringLiteral("z")), QStringLiteral("1"));
}

TEST_F(LispErrors, TheUsersErrorFunctionSeesTheMessageAndTheLocals)
{
    // *error* records its message together with the current value of loc, which f declares local;
    // value gives the printed value of the last defun, F.
    ASSERT_EQ(value(QStringLiteral(R"(
        (defun *error* (msg) (setq seen (list msg loc)) (princ))
        (defun f (/ loc) (setq loc 'inside) (car 5) (setq after t)))")),
              QStringLiteral("F"));
    // Empty means no "\n; error: " line appeared at all, because the user's handler took the
    // report instead.
    EXPECT_EQ(errorOf(QStringLiteral("(f)")), QString());  // *error* reported it, not the host
    // seen holds INSIDE, so *error* ran while f's local loc was still bound; afterwards loc is
    // unbound again and after was never set, because the error cut f short.
    EXPECT_EQ(value(QStringLiteral("(list seen loc after)")),
              QStringLiteral("((\"bad argument type: consp: 5\" INSIDE) nil nil)"));

    // An error inside *error* is printed by the host, once.
    ASSERT_EQ(value(QStringLiteral("(defun *error* (msg) (car msg))")), QStringLiteral("*ERROR*"));
    // The handler fails on (car msg) because msg is a string, and the host reports that second
    // error with the string printed in quotes.
    EXPECT_EQ(errorOf(QStringLiteral("(f)")), QStringLiteral("bad argument type: consp: \"bad argument type: consp: 5\""));
    // Only the handler's own error is printed; the original message is not printed as well.
    EXPECT_EQ(printed().count(QStringLiteral("; error:")), 1);
    value(QStringLiteral("(setq *error* nil)"));
    // With *error* set to nil, the host reports f's original error again.
    EXPECT_EQ(errorOf(QStringLiteral("(f)")), QStringLiteral("bad argument type: consp: 5"));
}

TEST_F(LispErrors, DefunLocalsShadowAndComeBack)
{
    ASSERT_EQ(value(QStringLiteral(R"(
        (setq x 'gx y 'gy)
        (defun g () (list x y))
        (defun f (x / y) (setq y (list x 'local)) (g))
        (defun h (x / y) (setq y 2) (car 'oops)))")),
              QStringLiteral("H"));
    // Locals are seen by the functions called (dynamic scope) and restored on return ...
    EXPECT_EQ(value(QStringLiteral("(f 1)")), QStringLiteral("(1 (1 LOCAL))"));
    // After f returns, x and y read the global values again, although g saw f's parameter x and
    // its local y while f was running.
    EXPECT_EQ(value(QStringLiteral("(list x y)")), QStringLiteral("(GX GY)"));
    // ... and when an error unwinds the function.
    EXPECT_EQ(errorOf(QStringLiteral("(h 5)")), QStringLiteral("bad argument type: consp: OOPS"));
    // h's error unwinds through its parameter x and its local y, and both still come back to the
    // globals.
    EXPECT_EQ(value(QStringLiteral("(list x y)")), QStringLiteral("(GX GY)"));
    // A local that was unbound is unbound again.
    EXPECT_EQ(value(QStringLiteral("(progn (defun k (/ fresh) (setq fresh 1)) (k) (boundp 'fresh))")), QStringLiteral("nil"));
}

TEST_F(LispErrors, RunawayRecursionIsAnErrorNotACrash)
{
    // Each level of deep adds one frame of Lisp recursion, so the depth given in n sets the stack
    // depth.
    ASSERT_EQ(value(QStringLiteral("(defun deep (n) (if (> n 0) (+ 1 (deep (1- n))) 0))")), QStringLiteral("DEEP"));
    EXPECT_EQ(value(QStringLiteral("(deep 1000)")), QStringLiteral("1000"));
    // A depth of 100000000 must end in the host's "stack overflow" error instead of crashing the
    // process.
    EXPECT_EQ(errorOf(QStringLiteral("(deep 100000000)")), QStringLiteral("stack overflow"));
    // A shallow call after the overflow shows the interpreter is still usable.
    EXPECT_EQ(value(QStringLiteral("(deep 10)")), QStringLiteral("10"));  // and Lisp works on
}
