// The command text of folder items and the names they may have, without windows.
#include "commandtest.h"

#include "commandfolders/items/commandtext.h"
#include "commandfolders/items/itemnames.h"

#include "bar/base/pathutils.h"

using namespace commandtest;
using namespace commandtext;

// Each case gives a body and the two options together with the stored text that ComposeCommand
// must return. Cancel puts three "\e" pairs in front and enter adds "\n" at the end, so "LINE"
// with both options on becomes "\e\e\eLINE\n".
TEST(CommandText, ComposedFromBodyAndOptions)
{
    // onlyNonEmpty keeps an empty body empty whatever the options say, as the sixth case shows.
    // Without it the options are added to an empty body too.
    struct Case {
        QString body;
        bool cancel, enter, onlyNonEmpty;
        QString stored;
    };
    const Case cases[] = {
        {"LINE", true, true, false, "\\e\\e\\eLINE\\n"},
        {"LINE", false, false, false, "LINE"},
        {"LINE", false, true, false, "LINE\\n"},
        {"LINE", true, false, false, "\\e\\e\\eLINE"},
        {"", true, true, false, "\\e\\e\\e\\n"},  // a list item and every Modify: any body
        {"", true, true, true, ""},              // a new tablet button or tree node
        {"ZOOM", true, true, true, "\\e\\e\\eZOOM\\n"},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with the expected stored text, so the cases can be told apart.
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(ComposeCommand(c.body, c.cancel, c.enter, c.onlyNonEmpty), c.stored);
    }
}

// ParseCommand undoes ComposeCommand. The last check composes the parsed parts again and must give
// back the stored text, so the two stay inverse for every case.
TEST(CommandText, ReadBackIntoBodyOptionsAndKind)
{
    // Only fn.lsp begins with the ";;bomlumeko" comment. The same function in plain.LSP therefore
    // stays Plain, while fn.lsp makes its item BomWizard.
    QTemporaryDir dir;
    const QString wizardLisp = dir.path() + "/fn.lsp";
    const QString plainLisp = dir.path() + "/plain.LSP";
    WriteFile(wizardLisp, ";;bomlumeko generated\n(defun fn (f) f)\n");
    WriteFile(plainLisp, "(defun fn (f) f)\n");
    struct Case {
        QString stored;
        QString program;
        QString body;
        bool cancel, enter;
        CommandKind kind;
    };
    // The kind comes from the body: a TVTL_SENDMAIL call gives Mail and a TVTL_SHELLOPEN call
    // gives FileOpen. A program file carrying the wizard's mark overrides the body.
    const Case cases[] = {
        {"\\e\\e\\eLINE\\n", {}, "LINE", true, true, CommandKind::Plain},
        {"\\e\\eLINE", {}, "\\e\\eLINE", false, false, CommandKind::Plain},  // two pairs are no prefix
        {"LINE\\n", {}, "LINE", false, true, CommandKind::Plain},
        {"(TVTL_SENDMAIL 1 \"a\" \"\" \"\" \"\")", {}, "(TVTL_SENDMAIL 1 \"a\" \"\" \"\" \"\")", false, false,
         CommandKind::Mail},
        {"(TVTL_SHELLOPEN \"%NOWPATH%a.doc\")\\n", {}, "(TVTL_SHELLOPEN \"%NOWPATH%a.doc\")", false, true,
         CommandKind::FileOpen},
        // The wizard's Lisp program wins over what the body holds.
        {"(TVTL_SHELLOPEN \"x\")", wizardLisp, "(TVTL_SHELLOPEN \"x\")", false, false, CommandKind::BomWizard},
        {"(fn \"%NOWPATH%\")", plainLisp, "(fn \"%NOWPATH%\")", false, false, CommandKind::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // A stored text is split into its body and two flags. For example, "\e\e\eLINE\n" gives
        // body "LINE" with both cancelPrevious and enterAfter set.
        const ParsedCommand parsed = ParseCommand(c.stored);
        EXPECT_EQ(parsed.body, c.body);
        EXPECT_EQ(parsed.cancelPrevious, c.cancel);
        EXPECT_EQ(parsed.enterAfter, c.enter);
        // Classification looks only at the parsed body and the program path, never at the two
        // options.
        EXPECT_EQ(ClassifyCommand(parsed.body, c.program), c.kind);
        EXPECT_EQ(ComposeCommand(parsed.body, parsed.cancelPrevious, parsed.enterAfter), c.stored);
    }
}

// BomWizardCall adds "%NOWPATH%" as the last argument. A bare name becomes a one-argument call, a
// parenthesised call gets the argument before its closing ')', and a call that already has it is
// left unchanged. DevWizardCall works the same way with "%APPPATH%" and then "%NOWPATH%", as its
// two flags ask.
TEST(CommandText, WizardFormats)
{
    struct Case {
        const char* what;
        QString made;
        QString expected;
    };
    const Case cases[] = {
        {"BOM: a function name", BomWizardCall("pipe"), "(pipe \"%NOWPATH%\")"},
        {"BOM: a call in parentheses", BomWizardCall("(pipe 1)"), "(pipe 1 \"%NOWPATH%\")"},
        {"BOM: the folder is there already", BomWizardCall("(pipe \"%NOWPATH%\")"), "(pipe \"%NOWPATH%\")"},
        {"BOM: '(' without ')' counts as cut", BomWizardCall("(pipe 1"), "(pipe 1 \"%NOWPATH%\")"},
        {"BOM again on its own command", BomWizardCall(ExtractLispFunctionName("(pipe \"%NOWPATH%\")")),
         "(pipe \"%NOWPATH%\")"},
        {"file open", FileOpenCall("plan 1.pdf"), "(TVTL_SHELLOPEN \"%NOWPATH%plan 1.pdf\")"},
        {"file open: a backslash as an octal escape", FileOpenCall("a\\new.txt"),
         "(TVTL_SHELLOPEN \"%NOWPATH%a\\134new.txt\")"},
        {"developer: both, plain", DevWizardCall("setup", true, true), "(setup \"%APPPATH%\" \"%NOWPATH%\")"},
        {"developer: both, in parentheses", DevWizardCall("(setup)", true, true), "(setup \"%APPPATH%\" \"%NOWPATH%\")"},
        {"developer: item folder only", DevWizardCall("(setup 1)", false, true), "(setup 1 \"%NOWPATH%\")"},
        {"developer: neither, plain", DevWizardCall("setup", false, false), "(setup)"},
        {"developer: neither, in parentheses", DevWizardCall("(setup 1)", false, false), "(setup 1)"},
        {"developer: '(' without ')' counts as cut", DevWizardCall("(setup 1", true, false),
         "(setup 1 \"%APPPATH%\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.made, c.expected);
    }
    // A function name ends at a blank or at ')'.
    EXPECT_EQ(ExtractLispFunctionName("  (pipe)  "), "pipe");
    // The second argument does not count, because the name ends at the first blank.
    EXPECT_EQ(ExtractLispFunctionName("(pipe 1 2)"), "pipe");
    // What would change the Lisp call is refused for a file-open call.
    for (const QString& name : {QString("a\"b.txt"), QString("a\nb.txt"), QString("a\x01.txt")})
        EXPECT_FALSE(IsFileNameSafeForCall(name));
    // Commas, dots, blanks and parentheses pass. Only a double quote, a line break or a control
    // character is refused, as the loop above shows.
    EXPECT_TRUE(IsFileNameSafeForCall("plan, rev. 2 (final).pdf"));
}

// ItemNameMessage gives 0 for an acceptable name and a message number otherwise. With `beside`
// set, "tl_item_sequence" is refused even in lower case; in a tree it is an ordinary name.
TEST(ItemNames, TheNodeNameRuleAndTheOrderKey)
{
    struct Case {
        QString name;
        bool beside;
        bool ok;
    };
    const Case cases[] = {
        {"", true, false},        {".", true, false},        {"..", true, false},
        {"a/b", true, false},     {"a\\b", false, false},    {"x\ty", true, false},
        {"ends.", false, false},  {"a.b", true, true},       {"Drill 2", true, true},
        {"tl_item_sequence", true, false},  // a list's or tablet's order key
        {"TL_ITEM_SEQUENCE", false, true},  // a tree has none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ItemNameMessage(c.name, c.beside) == 0, c.ok);
    }
    // The command line is cleared first, so the count below sees only what LoadableItemNames
    // writes.
    cad::clearCommandLineText();
    // With the order key beside, both the order key and the name ending in a dot are dropped. The
    // names that remain keep their order.
    EXPECT_EQ(LoadableItemNames({"A", "TL_ITEM_SEQUENCE", "bad.", "B"}, true), QStringList({"A", "B"}));
    EXPECT_EQ(cad::commandLineText().count("bad."), 1) << "one line for the name passed over";
}
