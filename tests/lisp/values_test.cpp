// Expressions and the values they print: the reader, the special forms and the built-in functions.
#include "lisptest.h"

using LispValues = LispTest;

namespace {
// Pairs a source text with the printed form of the value that value() returns for it.
struct Case {
    const char* text;
    const char* printed;
};

}  // namespace

// An integer that fits in 32 bits reads as an integer; a point, an exponent or a larger number
// makes a real, which prints with at least one decimal and, when large, in exponent form with six
// significant digits. Symbols are read in upper case while strings keep theirs, and escapes are
// printed in their escaped form, so \101 comes back as A and \0 as \000. A semicolon starts a
// comment to the end of the line, and ;| |; encloses a block comment.
TEST_F(LispValues, ReaderNumbersStringsAndLists)
{
    const Case cases[] = {
        {"1", "1"},
        {"-7", "-7"},
        {"+5", "5"},
        {"1.", "1.0"},
        {".5", "0.5"},
        {"1e3", "1000.0"},
        {"-1.5E-3", "-0.0015"},
        {"2147483648", "2.14748e+09"},  // beyond 32 bits: a real
        {R"("a\\b\"c\n\t\e\r\101\0")", R"("a\\b\"c\n\t\e\rA\000")"},
        {R"("圖塊")", R"("圖塊")"},
        {"'(1 . 2)", "(1 . 2)"},
        {"'(1 2 . 3)", "(1 2 . 3)"},
        {"'(1 . (2 3))", "(1 2 3)"},
        {"'(a 'b)", "(A (QUOTE B))"},
        {"'aBc", "ABC"},
        {"(quote Vantrel:x-1)", "VANTREL:X-1"},
        {"'(1+ 1- - / .5a)", "(1+ 1- - / .5A)"},
        {"(list 1 ;comment (\n 2 ;| block ( comment |; 3)", "(1 2 3)"},
        {"nil", "nil"},
        {"'()", "nil"},
        {"NIL", "nil"},
        {"T", "T"},
        {"1 2 3", "3"},  // several expressions: the last value
        {"", "nil"},
    };
    // The source text follows each failure message, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.text)), QString::fromUtf8(c.printed)) << c.text;
}

// Integer arithmetic stays integer and wraps at 32 bits, while any real operand makes the result
// real. Division truncates toward zero, so 7/2 gives 3 and -7/2 gives -3, and rem takes the sign
// of the dividend. Wrapping: 2147483647 + 1 gives -2147483648; 65536 * 65536 is 2^32 and gives 0;
// -2147483648 / -1 stays -2147483648. fix of 1e20 is beyond 32 bits and stays a real.
TEST_F(LispValues, ArithmeticAndComparison)
{
    // Comparisons hold across all their arguments and compare strings too. polar moves a point by
    // a distance along an angle, so (1 1) at 0 by 2 gives (3.0 1.0), keeping any third coordinate.
    // angle gives radians from 0 up to a full turn, so straight down is 4.71239 rather than
    // negative. A distance between a 2D and a 3D point uses only x and y, giving 0.0.
    const Case cases[] = {
        {"(+ 1 2 3)", "6"},          {"(+ 1 2.0)", "3.0"},        {"(+)", "0"},
        {"(- 10 4 3)", "3"},         {"(- 5)", "-5"},             {"(* 2 3.5)", "7.0"},
        {"(/ 7 2)", "3"},            {"(/ -7 2)", "-3"},          {"(/ 7 2.0)", "3.5"},
        {"(rem 7 3)", "1"},          {"(rem -7 3)", "-1"},        {"(rem 7.5 2)", "1.5"},
        {"(+ 2147483647 1)", "-2147483648"},                      {"(* 65536 65536)", "0"},
        {"(/ -2147483648 -1)", "-2147483648"},                    {"(1+ 2147483647)", "-2147483648"},
        {"(1+ 1)", "2"},             {"(1- 1.5)", "0.5"},         {"(abs -3)", "3"},
        {"(abs -2.5)", "2.5"},       {"(max 1 3 2)", "3"},        {"(max 1 3.0 2)", "3.0"},
        {"(min 4 2 9)", "2"},        {"(= 1 1.0)", "T"},          {"(= 1 2)", "nil"},
        {"(/= 1 2)", "T"},           {"(< 1 2 3)", "T"},          {"(< 1 3 2)", "nil"},
        {"(> 3 2 1)", "T"},          {"(<= 1 1 2)", "T"},         {"(>= 3 3 1)", "T"},
        {"(= \"a\" \"a\")", "T"},    {"(< \"abc\" \"abd\")", "T"}, {"(minusp -1)", "T"},
        {"(minusp 0)", "nil"},       {"(zerop 0.0)", "T"},        {"(numberp \"1\")", "nil"},
        {"(numberp 1.5)", "T"},      {"pi", "3.14159"},           {"(sqrt 2)", "1.41421"},
        {"(expt 2 10)", "1024"},     {"(expt 2.0 0.5)", "1.41421"}, {"(expt 2 -1)", "0.5"},
        {"(fix -2.7)", "-2"},        {"(fix 1e20)", "1.0e+20"},   {"(float 3)", "3.0"},
        {"(atan 1 1)", "0.785398"},  {"(atan 1)", "0.785398"},    {"(sin 0)", "0.0"},
        {"(cos 0)", "1.0"},          {"(polar '(1 1) 0 2)", "(3.0 1.0)"},
        {"(polar '(1 1 5) pi 1)", "(0.0 1.0 5.0)"},               {"(angle '(0 0) '(0 1))", "1.5708"},
        {"(angle '(0 0) '(0 -1))", "4.71239"},                    {"(distance '(0 0) '(3 4))", "5.0"},
        {"(distance '(0 0 0) '(0 0 2))", "2.0"},                  {"(distance '(0 0) '(0 0 2))", "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.text)), QString::fromUtf8(c.printed)) << c.text;
}

// eq is identity, so two separately read lists differ while symbols read in any case are one;
// equal compares structure and numbers by value (1 equals 3.0), with an optional tolerance: |1.0 -
// 1.05| is at most 0.1. The type of nil is nil, car of nil is nil, and nth past the end is nil.
// mapcar stops at the shortest list, so (1 2) with (10 20 30) gives two results.
TEST_F(LispValues, PredicatesAndLists)
{
    const Case cases[] = {
        {"(not nil)", "T"},
        {"(null '(1))", "nil"},
        {"(atom 'a)", "T"},
        {"(atom '(1))", "nil"},
        {"(listp nil)", "T"},
        {"(listp 1)", "nil"},
        {"(eq 'a 'A)", "T"},
        {"(eq '(1) '(1))", "nil"},
        {"(progn (setq l '(1) m l) (eq l m))", "T"},
        {"(equal '(1 (2 \"x\") 3.0) '(1 (2 \"x\") 3))", "T"},
        {"(equal \"a\" \"b\")", "nil"},
        {"(equal 1.0 1.05 0.1)", "T"},
        {"(type 1)", "INT"},
        {"(type 1.5)", "REAL"},
        {"(type \"\")", "STR"},
        {"(type 'a)", "SYM"},
        {"(type '(1))", "LIST"},
        {"(type car)", "SUBR"},
        {"(type nil)", "nil"},
        {"(progn (defun f () 1) (type f))", "USUBR"},
        {"(car '(1 2 3))", "1"},
        {"(cdr '(1 2 3))", "(2 3)"},
        {"(cadr '(1 2 3))", "2"},
        {"(cddr '(1 2 3))", "(3)"},
        {"(caar '((1) 2))", "1"},
        {"(caddr '(1 2 3))", "3"},
        {"(car nil)", "nil"},
        {"(cdr '(1 . 2))", "2"},
        {"(cons 1 '(2))", "(1 2)"},
        {"(cons 1 2)", "(1 . 2)"},
        {"(list 1 \"a\" 'b 2.5)", "(1 \"a\" B 2.5)"},
        {"(list)", "nil"},
        {"(append '(1) '(2 3) nil '(4))", "(1 2 3 4)"},
        {"(length '(1 2 3))", "3"},
        {"(nth 1 '(a b))", "B"},
        {"(nth 5 '(a b))", "nil"},
        {"(reverse '(1 2 3))", "(3 2 1)"},
        {"(member 2 '(1 2 3))", "(2 3)"},
        {"(member \"b\" '(\"a\" \"b\"))", "(\"b\")"},
        {"(assoc \"b\" '((\"a\" . 1) (\"b\" . 2)))", "(\"b\" . 2)"},
        {"(assoc 5 '((1 . 2)))", "nil"},
        {"(subst 'x 1 '(1 (1 2)))", "(X (X 2))"},
        {"(last '(1 2 3))", "3"},
        {"(mapcar '1+ '(1 2 3))", "(2 3 4)"},
        {"(mapcar '(lambda (a b) (+ a b)) '(1 2) '(10 20 30))", "(11 22)"},
        {"(mapcar (function (lambda (x) (* x x))) '(2 3))", "(4 9)"},
        {"(apply '+ '(1 2 3))", "6"},
        {"(apply (lambda (a) (list a a)) '(q))", "(Q Q)"},
        {"((lambda (x) (* x 2)) 4)", "8"},
        {"(boundp 'nosuchvar)", "nil"},
        {"(progn (setq v 1) (boundp 'v))", "T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.text)), QString::fromUtf8(c.printed)) << c.text;
}

// strlen adds up every argument's length, and substr counts from 1 with an optional length; a
// start past the end gives "". strcase changes only letters that have a case. atoi and atof read a
// leading number after spaces, ignore the rest and give 0 without one. rtos defaults to four
// decimals, and -0.001 to two decimals prints without a sign. angtos brings a negative angle into
// one turn, so -π/2 gives 270; mode 2 gives grads and mode 3 radians. vl-string-search gives a
// character index from 0, with an optional start.
TEST_F(LispValues, StringsCountCharactersNotBytes)
{
    const Case cases[] = {
        {R"((strcat "a" "bc" ""))", R"("abc")"},
        {R"((strcat))", R"("")"},
        {R"((strlen "abc" "de"))", "5"},
        {R"((strlen "圖塊"))", "2"},
        {R"((substr "hello" 2 3))", R"("ell")"},
        {R"((substr "hello" 4))", R"("lo")"},
        {R"((substr "圖塊名" 2 1))", R"("塊")"},
        {R"((substr "abc" 9))", R"("")"},
        {R"((strcase "abC圖"))", R"("ABC圖")"},
        {R"((strcase "ABc" T))", R"("abc")"},
        {R"((itoa -12))", R"("-12")"},
        {R"((atoi "42abc"))", "42"},
        {R"((atoi " -3"))", "-3"},
        {R"((atoi "x"))", "0"},
        {R"((atof "2.5m"))", "2.5"},
        {R"((atof "-.5"))", "-0.5"},
        {R"((rtos 1.5))", R"("1.5000")"},
        {R"((rtos 2.0 2 0))", R"("2")"},
        {R"((rtos -0.001 2 2))", R"("0.00")"},
        {R"((rtos 1234.5 1 2))", R"("1.23E+03")"},
        {R"((angtos (/ pi 4)))", R"("45")"},
        {R"((angtos pi 0 2))", R"("180.00")"},
        {R"((angtos pi 3 4))", R"("3.1416r")"},
        {R"((angtos pi 2))", R"("200g")"},
        {R"((angtos (- (/ pi 2))))", R"("270")"},
        {R"((ascii "A"))", "65"},
        {R"((ascii "圖"))", "22294"},
        {R"((ascii ""))", "0"},
        {R"((chr 66))", R"("B")"},
        {R"((chr 22294))", R"("圖")"},
        {R"((vl-string-search "lo" "hello lo"))", "3"},
        {R"((vl-string-search "lo" "hello lo" 4))", "6"},
        {R"((vl-string-search "名" "圖塊名"))", "2"},
        {R"((vl-string-search "z" "abc"))", "nil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.text)), QString::fromUtf8(c.printed)) << c.text;
}

// setq assigns its pairs in order, so b sees the new a, and returns the last value. Only nil is
// false, so 0 chooses the first branch. cond returns the last value of the first true clause, or
// its test when that is all it has. while and repeat give nil when their body never runs. foreach
// puts the loop variable back, so x is still OUTER. and and or give T or nil, not an operand.
TEST_F(LispValues, SpecialForms)
{
    const Case cases[] = {
        {"(setq a 1 b (+ a 1))", "2"},
        {"(progn (setq a 1 b (+ a 1)) (list a b))", "(1 2)"},
        {"(if nil 1 2)", "2"},
        {"(if 0 1 2)", "1"},
        {"(if nil 1)", "nil"},
        {"(cond ((= 1 2) 'a) ((= 1 1) 'b 'c))", "C"},
        {"(cond (nil 1) (5))", "5"},
        {"(cond (nil 1))", "nil"},
        {"(progn 1 2 3)", "3"},
        {"(progn)", "nil"},
        {"(progn (setq i 0 s 0) (while (< i 4) (setq s (+ s i) i (1+ i))) s)", "6"},
        {"(while nil 1)", "nil"},
        {"(progn (setq x 'outer s 0) (foreach x '(1 2 3) (setq s (+ s x))) (list s x))", "(6 OUTER)"},
        {"(foreach x nil x)", "nil"},
        {"(progn (setq n 0) (repeat 3 (setq n (+ n 2))))", "6"},
        {"(repeat 0 1)", "nil"},
        {"(and 1 2)", "T"},
        {"(and 1 nil)", "nil"},
        {"(and)", "T"},
        {"(or nil 3)", "T"},
        {"(or)", "nil"},
        {"(defun sq (x) (* x x))", "SQ"},
        {"(progn (defun sq (x) (* x x)) (sq 7))", "49"},
        {"(progn (defun fact (n) (if (< n 2) 1 (* n (fact (1- n))))) (fact 10))", "3628800"},
        {"(progn (setq f (lambda (x) (+ x 1))) (f 2))", "3"},
        {"(type (lambda (x) x))", "USUBR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.text)), QString::fromUtf8(c.printed)) << c.text;
}

// The command line shows whatever was printed, then a line break and the value in its readable
// form. princ writes a string as it is and prin1 with escapes, while print adds a leading line
// break and a trailing space. With several expressions only the last value is shown.
TEST_F(LispValues, PrintingFunctionsAndTheCommandLinesValue)
{
    struct Out {
        const char* text;
        const char* printed;  // the command line after evaluating the text there
    };
    const Out cases[] = {
        {R"((princ "a\tb"))", "a\tb\n\"a\\tb\""},
        {R"((prin1 "a\tb"))", "\"a\\tb\"\n\"a\\tb\""},
        {R"((print 'x))", "\nX \nX"},
        {R"((progn (princ 1.0) (terpri) (princ)))", "1.0\n"},  // (princ) is the quiet ending
        {R"((prompt "\nSay: "))", "\nSay: \nnil"},
        {R"((princ '("s" 2)))", "(s 2)\n(\"s\" 2)"},
        {R"((setq a 1) (setq b 2))", "\n2"},
    };
    for (const Out& c : cases) {
        // Cleared before each case, so printed() holds only this case's text.
        cad::clearCommandLineText();
        EXPECT_TRUE(cad::evaluateCommandLineLisp(QString::fromUtf8(c.text)));
        EXPECT_EQ(printed(), QString::fromUtf8(c.printed)) << c.text;
    }
}

// 200,000 nested lists must be read, printed and freed without a recursion deep enough to overflow
// the stack.
TEST_F(LispValues, DeepStructuresNeitherOverflowTheReaderNorThePrinter)
{
    const int depth = 200000;
    // The quoted list of 200,000 levels, then the closing parenthesis of setq.
    const QString text = QStringLiteral("(setq deep '") + QString(depth, u'(') + QString(depth, u')') + u')';
    cad::LispValue deep;
    ASSERT_EQ(cad::evaluateLisp(text, &deep), cad::RTNORM);
    // The outermost list holds a single element, the next level down.
    EXPECT_EQ(value(QStringLiteral("(length deep)")), QStringLiteral("1"));
    const QString shown = deep.print();  // cut off deep inside
    // Past some depth the printer shows "...", so the text stays under the 400,000 characters of
    // the whole structure.
    EXPECT_TRUE(shown.contains(QStringLiteral("((...))")));
    EXPECT_LT(shown.size(), 2 * depth);
    // A long list built in a loop is freed again without deep recursion.
    EXPECT_EQ(value(QStringLiteral("(progn (setq l nil) (repeat 300000 (setq l (cons 1 l))) (length l))")),
              QStringLiteral("300000"));
    // Setting both to nil drops their last references, so both structures are freed here, within
    // the test.
    EXPECT_EQ(value(QStringLiteral("(setq l nil deep nil)")), QStringLiteral("nil"));
}
