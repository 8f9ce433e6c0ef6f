/*
 * Generates the Lisp file for one wizard command. The file holds a commented data map of the
 * settings, then the common Lisp text, then the routine for the chosen command expanded from its
 * template. DataMapPairs and DataMapText write the ";; key = value" block, and ReadDataMapPairs
 * reads it back. RoutinePlaceholders turns the settings into %NAME% values using the option-string
 * builders and LispStringText. ExpandTemplate substitutes those values line by line,
 * GenerateLispFile chains the three parts, and InRoutineForm re-encodes the result in a given
 * text-file form.
 */
#include "lispgenerator.h"

#include "bomwizard/wizardmessagetable.h"
#include "cad/lisp.h"
#include "os/codepage.h"
#include "os/numbers.h"

#include <QFile>
#include <QList>
#include <array>
#include <cstdlib>
#include <string>

namespace {

// ---- Templates --------------------------------------------------------------------------------
// Each line is written with its leading blanks and CR LF. A routine that draws with one command
// keeps what it set and what it tags in locals; its closing steps (restore the system
// variables, give the new entities their attributes and BOM data, delete the helper line) live
// in "<name>-finish", which the routine's own *error* runs as well, so that a cancelled command
// still leaves the drawing as promised.

const char* const kLineTemplate[] = {
    "(defun %LMFNNAME% ( BOMPath / ElevNum ThickNum OsnapMode handlast handdel ent pt10 pt11 pt9 ent0 *error*)\r\n",
    "  (if (TvVantrelBOMFolderp BOMPath \"%LMBOMPATH%\" \"%LMNOFOLDER%\" \"%LMNOFILE%\") (progn\r\n",
    "  (setq OsnapMode (getvar \"osmode\"))\r\n",
    "  (setq ElevNum (getvar \"elevation\"))\r\n",
    "  (setq ThickNum (getvar \"thickness\"))\r\n",
    "  (setvar \"osmode\" %LIOSNAP%)\r\n",
    "  (setvar \"thickness\" %LMTHICK%)\r\n",
    "  (setvar \"elevation\" %LMELEV%)\r\n",
    "  (if (not (entlast)) (progn\r\n",
    "    (entmake (list (cons 0 \"line\") (list 10 0.0 0.0 0.0) (list 11 0.0 0.0 0.0)))\r\n",
    "    (setq handdel (cdr (assoc 5 (entget (entlast)))))\r\n",
    "  ))\r\n",
    "  (setq handlast (cdr (assoc 5 (entget (entlast)))))\r\n",
    "  (setq *error* (function (lambda (msg) (%LMFNNAME%-finish msg))))\r\n",
    "  (setq pt10 (getpoint \"\\nSpecify first point:\"))\r\n",
    "  (command \"Line\" pt10)\r\n",
    "  (while (and pt10 (setq pt11 (getpoint pt10 \"\")))\r\n",
    "    (initget \"U C\")\r\n",
    "    (if (listp pt11)\r\n",
    "      (progn\r\n",
    "        (if %LILINEFIXED% (setq pt11 (polar pt10 (angle pt10 pt11) %LILENGTH%)))\r\n",
    "        (command \"none\")\r\n",
    "        (command pt11)\r\n",
    "        (setq pt9 (cons pt10 pt9))\r\n",
    "        (setq pt10 pt11)\r\n",
    "      )\r\n",
    "      (progn\r\n",
    "        (cond ((= pt11 \"C\") (command \"C\") (setq pt10 nil))\r\n",
    "              ((= pt11 \"U\") (command \"U\") (if pt9 (setq pt10 (car pt9) pt9 (cdr pt9))))\r\n",
    "  ) ) ) )\r\n",
    "  (if (not pt11) (command \"\"))\r\n",
    "  (%LMFNNAME%-finish nil)\r\n",
    "  ))\r\n",
    "  (princ)\r\n",
    ")\r\n",
    "(defun %LMFNNAME%-finish (msg)\r\n",
    "  (if (and msg (/= msg \"Function cancelled\")) (princ (strcat \"\\n; error: \" msg)))\r\n",
    "  (setvar \"osmode\" OsnapMode)\r\n",
    "  (setvar \"thickness\" ThickNum)\r\n",
    "  (setvar \"elevation\" ElevNum)\r\n",
    "  (setq ent (handent handlast))\r\n",
    "  (TvVantrelCheckLType \"%LMLINETYPE%\" \"acad.lin\")\r\n",
    "  (Setq BOMDataList (TvXDataFileRead (strcat BOMPath \"%LMBOMPATH%\")))\r\n",
    "  (while (setq ent (entnext ent))\r\n",
    "    (setq enthand (cdr (assoc 5 (entget ent))))\r\n",
    "      (setq ent0 (cdr (assoc 0 (entget ent))))\r\n",
    "      (if (= ent0 \"LINE\") (progn\r\n",
    "        (TvVantrelChangeAttrib enthand \"%LMLAYER%\" %LMCOLOR% \"%LMLINETYPE%\")\r\n",
    "        (TvVantrelBOMData enthand BOMDataList \"VANTREL\")\r\n",
    "      ))\r\n",
    "  )\r\n",
    "  (if handdel (entdel (handent handdel)))\r\n",
    ")\r\n",
    ";;}}Tolven BOMLumeko End\r\n",
};

// The Circle, Arc and Text routines differ in three lines only: their snap placeholder, their
// command and the type of entity they tag.
struct SimpleRoutine {
    // Each field is a whole template line ending in CR LF. SimpleTemplate drops snapLine into the
    // osmode setvar slot, commandLine into the drawing-command slot, and typeLine into the
    // entity-type test of the finish routine.
    const char* snapLine;
    const char* commandLine;
    const char* typeLine;
};
// Each command line ends in a placeholder whose value is an option string from CircleOptionString,
// ArcOptionString or TextOptionString; these answer the command's prompts, with PAUSE where the
// user answers.
const SimpleRoutine kCircle = {"  (setvar \"osmode\" %LCOSNAP%)\r\n", "  (command \"circle\" %LCMODE%)\r\n",
                               "    (if (= ent0 \"CIRCLE\") (progn\r\n"};
const SimpleRoutine kArc = {"  (setvar \"osmode\" %LAOSNAP%)\r\n", "  (command \"arc\" %LAMODE%)\r\n",
                            "    (if (= ent0 \"ARC\") (progn\r\n"};
const SimpleRoutine kText = {"  (setvar \"osmode\" %LTOSNAP%)\r\n", "  (command \"text\" %LTCOMMAND%)\r\n",
                             "    (if (= ent0 \"TEXT\") (progn\r\n"};

// Builds the 37-line routine: the Line routine's frame without its point loop, with r's three
// lines in their slots. Only pointers to string literals are stored, so the copies below stay
// valid for the whole run.
std::array<const char*, 37> SimpleTemplate(const SimpleRoutine& r)
{
    return {
        "(defun %LMFNNAME% ( BOMPath / ElevNum ThickNum OsnapMode handlast handdel ent ent0 *error*)\r\n",
        "  (if (TvVantrelBOMFolderp BOMPath \"%LMBOMPATH%\" \"%LMNOFOLDER%\" \"%LMNOFILE%\") (progn\r\n",
        "  (setq OsnapMode (getvar \"osmode\"))\r\n",
        "  (setq ElevNum (getvar \"elevation\"))\r\n",
        "  (setq ThickNum (getvar \"thickness\"))\r\n",
        r.snapLine,
        "  (setvar \"thickness\" %LMTHICK%)\r\n",
        "  (setvar \"elevation\" %LMELEV%)\r\n",
        "  (if (not (entlast)) (progn\r\n",
        "    (entmake (list (cons 0 \"line\") (list 10 0.0 0.0 0.0) (list 11 0.0 0.0 0.0)))\r\n",
        "    (setq handdel (cdr (assoc 5 (entget (entlast)))))\r\n",
        "  ))\r\n",
        "  (setq handlast (cdr (assoc 5 (entget (entlast)))))\r\n",
        "  (setq *error* (function (lambda (msg) (%LMFNNAME%-finish msg))))\r\n",
        r.commandLine,
        "  (%LMFNNAME%-finish nil)\r\n",
        "  ))\r\n",
        "  (princ)\r\n",
        ")\r\n",
        "(defun %LMFNNAME%-finish (msg)\r\n",
        "  (if (and msg (/= msg \"Function cancelled\")) (princ (strcat \"\\n; error: \" msg)))\r\n",
        "  (setq ent (handent handlast))\r\n",
        "  (setvar \"osmode\" OsnapMode)\r\n",
        "  (setvar \"thickness\" ThickNum)\r\n",
        "  (setvar \"elevation\" ElevNum)\r\n",
        "  (TvVantrelCheckLType \"%LMLINETYPE%\" \"acad.lin\")\r\n",
        "  (while (setq ent (entnext ent))\r\n",
        "    (setq enthand (cdr (assoc 5 (entget ent))))\r\n",
        "    (setq ent0 (cdr (assoc 0 (entget ent))))\r\n",
        r.typeLine,
        "      (TvVantrelChangeAttrib enthand \"%LMLAYER%\" %LMCOLOR% \"%LMLINETYPE%\")\r\n",
        "      (TvVantrelBOMData enthand (TvXDataFileRead (strcat BOMPath \"%LMBOMPATH%\")) \"VANTREL\")\r\n",
        "    ))\r\n",
        "  )\r\n",
        "  (if handdel (entdel (handent handdel)))\r\n",
        ")\r\n",
        ";;}}Tolven BOMLumeko End\r\n",
    };
}
// RoutineTemplate hands out spans over these arrays, which is why they are namespace-scope objects
// with static lifetime.
const auto kCircleTemplate = SimpleTemplate(kCircle);
const auto kArcTemplate = SimpleTemplate(kArc);
const auto kTextTemplate = SimpleTemplate(kText);

// The polyline is drawn on after the routine returns, so the routine attaches editor reactors
// whose callbacks tag the polyline when its command ends. The callbacks carry the routine's name
// and act on the polyline commands only, so that other routines' reactors and transparent
// commands during the polyline leave them alone.
const char* const kPLineTemplate[] = {
    "(defun %LMFNNAME%-commandWillStart(reactor data_list)\r\n",
    "  (if (and LumekoDataUpdate (member (car data_list) '(\"PLINE\" \"3DPOLY\"))) (progn\r\n",
    "    (if (not (entlast)) (progn\r\n",
    "      (entmake (list (cons 0 \"line\") (list 10 0.0 0.0 0.0) (list 11 0.0 0.0 0.0)))\r\n",
    "      (setq Lumekohanddel (cdr (assoc 5 (entget (entlast)))))\r\n",
    "    ))\r\n",
    "    (setq LumekoOsnapMode (getvar \"osmode\"))\r\n",
    "    (setq LumekoElevNum (getvar \"elevation\"))\r\n",
    "    (setq LumekoThickNum (getvar \"thickness\"))\r\n",
    "    (setvar \"osmode\" %LPOSNAP%)\r\n",
    "    (setvar \"thickness\" %LMTHICK%)\r\n",
    "    (setvar \"elevation\" %LMELEV%)\r\n",
    "    (setq Lumekohandlast (cdr (assoc 5 (entget (entlast)))))\r\n",
    "  ))\r\n",
    ")\r\n\r\n",
    "(defun %LMFNNAME%-commandEnded(reactor data_list / enthand ent0 )\r\n",
    "  (if (member (car data_list) '(\"PLINE\" \"3DPOLY\")) (progn\r\n",
    "  (if LumekoDataUpdate (progn\r\n",
    "    (setq ent (handent Lumekohandlast))\r\n",
    "    (TvVantrelCheckLType \"%LMLINETYPE%\" \"acad.lin\")\r\n",
    "    (while (setq ent (entnext ent))\r\n",
    "      (setq enthand (cdr (assoc 5 (entget ent))))\r\n",
    "      (setq ent0 (cdr (assoc 0 (entget ent))))\r\n",
    "      (if (or (= ent0 \"LWPOLYLINE\") (= ent0 \"POLYLINE\")) (progn\r\n",
    "        (TvVantrelChangeAttrib enthand \"%LMLAYER%\" %LMCOLOR% \"%LMLINETYPE%\")\r\n",
    "        (TvVantrelBOMData enthand (TvXDataFileRead (strcat LumekoBOMPath \"%LMBOMPATH%\")) \"VANTREL\")\r\n",
    "      ))\r\n",
    "    )\r\n",
    "  ))\r\n",
    "  (if LumekoOsnapMode (setvar \"osmode\" LumekoOsnapMode))\r\n",
    "  (if LumekoThickNum (setvar \"thickness\" LumekoThickNum))\r\n",
    "  (if LumekoElevNum (setvar \"elevation\" LumekoElevNum))\r\n",
    "  (if Lumekohanddel (entdel (handent Lumekohanddel)))\r\n",
    "  (setq LumekoDataUpdate nil)\r\n",
    "  (setq Lumekohanddel nil)\r\n",
    "  (setq LumekoOsnapMode nil)\r\n",
    "  (setq Lumekohandlast nil)\r\n",
    "  (setq LumekoBOMPath nil)\r\n",
    "  (setq LumekoThickNum nil)\r\n",
    "  (setq LumekoElevNum nil)\r\n",
    "  ))\r\n",
    ")\r\n\r\n",
    "(defun %LMFNNAME%(BOMPath / )\r\n",
    "  (if (TvVantrelBOMFolderp BOMPath \"%LMBOMPATH%\" \"%LMNOFOLDER%\" \"%LMNOFILE%\") (progn\r\n",
    "  (if LM-Pline-cmdEnded (VLR-remove LM-Pline-cmdEnded))\r\n",
    "  (if LM-Pline-cmdWillStart (VLR-remove LM-Pline-cmdWillStart))\r\n",
    "  (if LM-Pline-cmdCancelled (VLR-remove LM-Pline-cmdCancelled))\r\n",
    "  (if LM-Pline-cmdFailed (VLR-remove LM-Pline-cmdFailed))\r\n",
    "  (setq LM-Pline-cmdEnded (VLR-Editor-reactor))\r\n",
    "  (setq LM-Pline-cmdWillStart (VLR-Editor-reactor))\r\n",
    "  (setq LM-Pline-cmdCancelled (VLR-Editor-reactor))\r\n",
    "  (setq LM-Pline-cmdFailed (VLR-Editor-reactor))\r\n",
    "  (VLR-Reaction-Set LM-Pline-cmdEnded ':vlr-commandEnded (function %LMFNNAME%-commandEnded))\r\n",
    "  (VLR-Reaction-Set LM-Pline-cmdWillStart ':vlr-commandWillStart (function %LMFNNAME%-commandWillStart))\r\n",
    "  (VLR-Reaction-Set LM-Pline-cmdCancelled ':vlr-commandCancelled (function %LMFNNAME%-commandEnded))\r\n",
    "  (VLR-Reaction-Set LM-Pline-cmdFailed ':vlr-commandFailed (function %LMFNNAME%-commandEnded))\r\n",
    "  (setq LumekoDataUpdate t)\r\n",
    "  (setq LumekoBOMPath BOMPath)\r\n",
    "  %LPPLMODE%\r\n",
    "  ))\r\n",
    "  (princ)\r\n",
    ")\r\n",
    "(vl-load-com)\r\n",
    ";;}}Tolven BOMLumeko End\r\n",
};

// Lisp truth values, as the "(if %LILINEFIXED% ...)" test of the Line template needs.
QString Bool(bool v) { return v ? QStringLiteral("t") : QStringLiteral("nil"); }
QString Int(int v) { return QString::number(v); }

// The index is the justify value, 0 to 8.
const char* const kJustifyKeywords[] = {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};

}  // namespace

// ---- Texts and numbers --------------------------------------------------------------------------

QString LispStringText(const QString& text)
{
    // Backslashes are doubled before quotes are escaped, because the other order would double the
    // backslash just put in front of each quote. Example: C:\x becomes C:\\x, and a"b becomes
    // a\"b.
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'"', QStringLiteral("\\\""));
    return out;
}

bool IsPlainSymbolName(const QString& name)
{
    // The empty name is refused at once. After that, any blank, control character or one of ( ) "
    // ' ; is refused, since each would end or quote a symbol.
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringView(u"()\"';").contains(c))
            return false;
    // The host's reader must take it for one symbol (not a number, nil or t).
    const cad::LispReadResult read = cad::readLisp(name.toStdString());
    // A name that fails to read, or that reads as more than one value, is refused as well.
    return read.ok && read.values.size() == 1 && read.values[0].isSymbol() && read.values[0].symbolName() != u"T";
}

QString FormatNumber(float value) { return QString::asprintf("%.5f", double(value)); }

// atoi reads leading blanks, a sign and digits, and stops at the first other character: "12abc"
// gives 12 and "abc" gives 0.
int LeadingInt(const QString& text) { return std::atoi(text.toStdString().c_str()); }

double LeadingNumber(const QString& text)
{
    double value = 0;
    // Text that does not read as a number gives 0, so the caller cannot tell it from a real 0.
    return os::readNumber(text.toStdString(), value) ? value : 0;
}

// ---- Option strings ---------------------------------------------------------------------------

QString CircleOptionString(int mode, bool radiusFixed, float radius)
{
    // A fixed radius goes in as a quoted string: radius 2.5 gives "2.50000". Each PAUSE leaves one
    // prompt to the user.
    const QString value = QStringLiteral("\"%1\"").arg(FormatNumber(radius));
    // Mode 0 is centre and radius, 1 centre and diameter ("d"), 2 two points, 3 three points, and
    // 4 tangent-tangent-radius ("t"). Only modes 0, 1 and 4 ask for a size, so only they use the
    // fixed value. Example: mode 1 with a fixed radius of 3 gives PAUSE "d" "3.00000". Any other
    // mode gives an empty string.
    switch (mode) {
    case 0: return radiusFixed ? QStringLiteral("PAUSE ") + value : QStringLiteral("PAUSE PAUSE");
    case 1: return radiusFixed ? QStringLiteral("PAUSE \"d\" ") + value : QStringLiteral("PAUSE \"d\" PAUSE");
    case 2: return QStringLiteral("\"2p\" PAUSE PAUSE");
    case 3: return QStringLiteral("\"3p\" PAUSE PAUSE PAUSE");
    case 4: return radiusFixed ? QStringLiteral("\"t\" PAUSE PAUSE ") + value : QStringLiteral("\"t\" PAUSE PAUSE PAUSE");
    default: return {};
    }
}

QString ArcOptionString(int mode)
{
    // Indexed by arc mode. Each entry answers the arc command's prompts, with the quoted letters
    // choosing options and each PAUSE leaving a point or value to the user.
    static const char* const kModes[] = {
        "PAUSE PAUSE PAUSE",
        "PAUSE \"c\" PAUSE PAUSE",
        "PAUSE \"c\" PAUSE \"a\" PAUSE",
        "PAUSE \"c\" PAUSE \"l\" PAUSE",
        "PAUSE \"e\" PAUSE \"a\" PAUSE",
        "PAUSE \"e\" PAUSE \"d\" PAUSE",
        "PAUSE \"e\" PAUSE \"r\" PAUSE",
        "\"c\" PAUSE \"s\" PAUSE PAUSE",
        "\"c\" PAUSE \"s\" PAUSE \"a\"PAUSE",
        "\"c\" PAUSE \"s\" PAUSE \"l\"PAUSE",
    };
    // A mode outside 0 to 9 gives an empty string, so the template's command line runs with no
    // options.
    return mode >= 0 && mode < int(std::size(kModes)) ? QString::fromLatin1(kModes[mode]) : QString();
}

QString PLineOptionString(int mode, float startWidth, float endWidth)
{
    // The 2D form carries the widths itself: placeholders in a value are not expanded.
    if (mode != 0)
        return QStringLiteral("(command \"3DPOLY\")");
    // In mode 0, PLINE waits for the start point and then sets the widths: 0.5 and 1 give "w"
    // 0.50000 1.00000. Any other mode starts 3DPOLY, which takes no widths. Both forms are whole
    // (command ...) expressions, because %LPPLMODE% stands bare on its template line.
    return QStringLiteral("(command \"PLINE\" PAUSE \"w\" %1 %2)")
        .arg(FormatNumber(startWidth), FormatNumber(endWidth));
}

QString TextOptionString(int justify, float height, float angle, const QString& text)
{
    // A justify value outside 0 to 8 gives an empty string. Otherwise, justify 4, height 2.5,
    // angle 0 and the text Hi give "MC" PAUSE "2.50000" "0.00000" "Hi". The text is escaped, and
    // the numbers go in as strings.
    if (justify < 0 || justify >= int(std::size(kJustifyKeywords)))
        return {};
    return QStringLiteral("\"%1\" PAUSE \"%2\" \"%3\" \"%4\"")
        .arg(QLatin1String(kJustifyKeywords[justify]), FormatNumber(height), FormatNumber(angle), LispStringText(text));
}

// ---- Data map ---------------------------------------------------------------------------------

KeyValues DataMapPairs(const WizardSettings& s)
{
    // The six common keys come first in a fixed order, then the command's own keys; an unknown
    // command adds none. The values here are not escaped, so LTTXT and LMLAYER hold the text as
    // typed.
    KeyValues pairs = {
        {QStringLiteral("LMCOMMAND"), Int(s.command)},        {QStringLiteral("LMLAYER"), s.layer},
        {QStringLiteral("LMCOLOR"), Int(s.color)},            {QStringLiteral("LMLINETYPE"), s.linetype},
        {QStringLiteral("LMELEV"), FormatNumber(s.elevation)}, {QStringLiteral("LMTHICK"), FormatNumber(s.thickness)},
    };
    auto add = [&pairs](const char* key, const QString& value) { pairs.emplace_back(QString::fromLatin1(key), value); };
    switch (s.command) {
    case kCommandLine:
        add("LILENGTH", FormatNumber(s.line.length));
        add("LIOSNAP", Int(s.line.osnap));
        add("LILINEFIXED", Bool(s.line.lengthFixed));
        break;
    case kCommandCircle:
        add("LCMODE", Int(s.circle.mode));
        add("LCOSNAP", Int(s.circle.osnap));
        // Radius-fixed is written as 1 or 0 here, while the Line page's flag is written as t or
        // nil.
        add("LCRADIUSFIXED", Int(s.circle.radiusFixed ? 1 : 0));
        add("LCRADIUS", FormatNumber(s.circle.radius));
        break;
    case kCommandArc:
        add("LAMODE", Int(s.arc.mode));
        add("LAOSNAP", Int(s.arc.osnap));
        break;
    case kCommandPLine:
        add("LPPLMODE", Int(s.pline.mode));
        add("LPOSNAP", Int(s.pline.osnap));
        add("LPSTWIDTH", FormatNumber(s.pline.startWidth));
        add("LPENWIDTH", FormatNumber(s.pline.endWidth));
        break;
    case kCommandText:
        add("LTJUSTIFY", Int(s.text.justify));
        add("LTTXT", s.text.text);
        add("LTOSNAP", Int(s.text.osnap));
        add("LTHIGH", FormatNumber(s.text.height));
        add("LTANGLE", FormatNumber(s.text.angle));
        break;
    }
    return pairs;
}

QByteArray DataMapText(const KeyValues& pairs)
{
    // Each pair becomes one ";; KEY = value" line between the begin and end markers, so the whole
    // block is Lisp comments. Example: LMCOLOR with value 1 gives ";; LMCOLOR = 1".
    QByteArray out = ";;" + QByteArray(kLumekoBanner) + "\r\n\r\n" + kDataMapBegin + "\r\n";
    for (const auto& [key, value] : pairs)
        out += (QStringLiteral(";; %1 = %2").arg(key, value)).toUtf8() + "\r\n";
    out += QByteArray(kDataMapEnd) + "\r\n";
    return out;
}

KeyValues ReadDataMapPairs(const QByteArray& fileText, os::TextFileForm* form)
{
    // A routine the user saved elsewhere may be in UTF-16 or in the system's code page: it is
    // read as every text file from outside is, as (load ...) reads it.
    const QStringList lines = os::decodeTextLines(fileText, form);
    const QLatin1StringView begin(kDataMapBegin), end(kDataMapEnd);
    KeyValues pairs;
    // Lines before the begin marker are skipped, and reading stops at the end marker. A text
    // without a begin marker gives no pairs, and one without an end marker is read to its last
    // line.
    bool inside = false;
    for (const QString& text : lines) {
        if (!inside) {
            // The marker must be the whole line, with no blanks around it.
            inside = text == begin;
            continue;
        }
        if (text == end)
            break;
        const qsizetype eq = text.indexOf(u'=');
        // A line without = still yields a pair with an empty key and value, so the result keeps
        // one entry per line of the block.
        if (eq < 0) {
            pairs.emplace_back(QString(), QString());
            continue;
        }
        // The first two characters are dropped unseen (";;" as DataMapText writes them), then
        // every blank and tab in the key. Example: ";; LM COLOR = 1" gives the key LMCOLOR.
        QString key = text.left(eq).mid(2);
        key.remove(u' ');
        key.remove(u'\t');
        // The value is everything after the first =, trimmed of blanks and tabs at both ends only,
        // so a value may itself contain =.
        QString value = text.mid(eq + 1);
        while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
            value.remove(0, 1);
        while (!value.isEmpty() && (value.back() == u' ' || value.back() == u'\t'))
            value.chop(1);
        pairs.emplace_back(key, value);
    }
    return pairs;
}

// ---- Templates --------------------------------------------------------------------------------

std::span<const char* const> RoutineTemplate(int command)
{
    // An unknown command gets an empty span, and GenerateLispFile then writes no routine.
    switch (command) {
    case kCommandLine: return kLineTemplate;
    case kCommandCircle: return kCircleTemplate;
    case kCommandArc: return kArcTemplate;
    case kCommandPLine: return kPLineTemplate;
    case kCommandText: return kTextTemplate;
    default: return {};
    }
}

KeyValues RoutinePlaceholders(const WizardSettings& s, const QString& functionName, const QString& bomFileName)
{
    // Each name includes both percent signs, because ExpandTemplate matches names literally. Texts
    // that land inside Lisp quotes are escaped, while numbers, option strings and the function
    // name go in as they are.
    KeyValues pairs = {
        {QStringLiteral("%LMFNNAME%"), functionName},
        {QStringLiteral("%LMBOMPATH%"), LispStringText(bomFileName)},
        {QStringLiteral("%LMNOFOLDER%"), LispStringText(g_wizardMessageTable.Get(CWizardMessageTable::NoBomFolder))},
        {QStringLiteral("%LMNOFILE%"), LispStringText(g_wizardMessageTable.Get(CWizardMessageTable::NoBomFile))},
        {QStringLiteral("%LMLAYER%"), LispStringText(s.layer)},
        {QStringLiteral("%LMCOLOR%"), Int(s.color)},
        {QStringLiteral("%LMLINETYPE%"), LispStringText(s.linetype)},
        {QStringLiteral("%LMELEV%"), FormatNumber(s.elevation)},
        {QStringLiteral("%LMTHICK%"), FormatNumber(s.thickness)},
    };
    auto add = [&pairs](const char* key, const QString& value) { pairs.emplace_back(QString::fromLatin1(key), value); };
    switch (s.command) {
    case kCommandLine:
        add("%LILENGTH%", FormatNumber(s.line.length));
        add("%LIOSNAP%", Int(s.line.osnap));
        add("%LILINEFIXED%", Bool(s.line.lengthFixed));
        break;
    case kCommandCircle:
        add("%LCMODE%", CircleOptionString(s.circle.mode, s.circle.radiusFixed, s.circle.radius));
        add("%LCOSNAP%", Int(s.circle.osnap));
        break;
    case kCommandArc:
        add("%LAMODE%", ArcOptionString(s.arc.mode));
        add("%LAOSNAP%", Int(s.arc.osnap));
        break;
    case kCommandPLine:
        // The value is a whole (command ...) expression, since the PLine template places it bare
        // on a line of its own.
        add("%LPPLMODE%", PLineOptionString(s.pline.mode, s.pline.startWidth, s.pline.endWidth));
        add("%LPOSNAP%", Int(s.pline.osnap));
        break;
    case kCommandText:
        add("%LTCOMMAND%", TextOptionString(s.text.justify, s.text.height, s.text.angle, s.text.text));
        add("%LTOSNAP%", Int(s.text.osnap));
        break;
    }
    return pairs;
}

QByteArray ExpandTemplate(std::span<const char* const> lines, const KeyValues& placeholders)
{
    QByteArray out;
    for (const char* line : lines) {
        // Each line is decoded as UTF-8 and expanded as a QString, so multi-byte values and the
        // template agree on characters; the result is encoded as UTF-8 again.
        const QString text = QString::fromUtf8(line);
        QString expanded;
        // Scans left to right. A value that has been put in is not scanned again, so a % inside a
        // value stays literal. A % that starts no known name is copied as it is.
        for (qsizetype i = 0; i < text.size();) {
            bool replaced = false;
            if (text[i] == u'%') {
                // The first name that matches wins. Every name ends in %, so no name is a prefix
                // of another and the list's order does not change the result. Example: in
                // "%LMFNNAME%-finish" the name is replaced and "-finish" is copied after it.
                for (const auto& [name, value] : placeholders) {
                    if (QStringView(text).mid(i).startsWith(name)) {
                        expanded += value;
                        i += name.size();
                        replaced = true;
                        break;
                    }
                }
            }
            if (!replaced)
                expanded += text[i++];
        }
        out += expanded.toUtf8();
    }
    return out;
}

QByteArray CommonLispText()
{
    QFile resource(QStringLiteral(":/TvLumeko/LISP/218.lsp"));
    // A resource that cannot be opened gives an empty array, and the generated file then lacks the
    // common Lisp without any error.
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

QByteArray GenerateLispFile(const WizardSettings& settings, const QString& functionName, const QString& bomFileName,
                            const QByteArray& commonLisp)
{
    // The parts go out in this order: data map, common Lisp, routine, joined as bytes; commonLisp
    // passes through unchanged.
    return DataMapText(DataMapPairs(settings)) + commonLisp
           + ExpandTemplate(RoutineTemplate(settings.command),
                            RoutinePlaceholders(settings, functionName, bomFileName));
}

QByteArray InRoutineForm(const QByteArray& file, const os::TextFileForm& form)
{
    // The bytes are read as UTF-8, the encoding GenerateLispFile produces.
    const QString text = QString::fromUtf8(file);
    // When the text cannot be encoded in the requested form, the encoding falls back to UTF-8 and
    // keeps only the form's crlf setting.
    if (std::optional<QByteArray> bytes = os::encodeTextFile(text, form))
        return *bytes;
    return *os::encodeTextFile(text, {os::CP_UTF8, false, form.crlf});
}
