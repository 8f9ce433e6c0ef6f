/*
 * Holds the wizard's 48 built-in linetype rows in one table and writes the linetype definition
 * file from those same rows. The file's order differs from the list's: the host's own families
 * come first, then the ISO rows, then the complex ones, each group picked out by the three index
 * constants. Each row becomes a "*NAME,description" line and a pattern line, both ending in CR LF.
 * The three plain rows at the top are never written.
 */
#include "linetypetable.h"

#include <cstring>

namespace {

// Patterns in drawing units: a positive length is drawn, a negative one is a gap, 0 is a dot.
// The host's own families share one scale (dash .5, gap .25, long dash 1.25, short dash .25);
// the "2" rows are half and the "X2" rows twice that size. The ISO rows follow ISO 128 for a pen
// of 1 mm: dash 12, long dash 24, short dash 6, gap 3, space 18, dot .5.
const LinetypeRow kRows[] = {
    {"ByLayer", " ", " "},
    {"ByBlock", " ", " "},
    {"Continuous", " ", " "},
    {"ACAD_ISO02W100", "ISO dash __ __ __ __ __ __ __ __ __ __ __ __ __", "A,12,-3"},
    {"ACAD_ISO03W100", "ISO dash space __    __    __    __    __    __", "A,12,-18"},
    {"ACAD_ISO04W100", "ISO long-dash dot ____ . ____ . ____ . ____ . _", "A,24,-3,.5,-3"},
    {"ACAD_ISO05W100", "ISO long-dash double-dot ____ .. ____ .. ____ . ", "A,24,-3,.5,-3,.5,-3"},
    {"ACAD_ISO06W100", "ISO long-dash triple-dot ____ ... ____ ... ____", "A,24,-3,.5,-3,.5,-3,.5,-3"},
    {"ACAD_ISO07W100", "ISO dot . . . . . . . . . . . . . . . . . . . .", "A,.5,-3"},
    {"ACAD_ISO08W100", "ISO long-dash short-dash ____ __ ____ __ ____ _", "A,24,-3,6,-3"},
    {"ACAD_ISO09W100", "ISO long-dash double-short-dash ____ __ __ ____", "A,24,-3,6,-3,6,-3"},
    {"ACAD_ISO10W100", "ISO dash dot __ . __ . __ . __ . __ . __ . __ .", "A,12,-3,.5,-3"},
    {"ACAD_ISO11W100", "ISO double-dash dot __ __ . __ __ . __ __ . __ _", "A,12,-3,12,-3,.5,-3"},
    {"ACAD_ISO12W100", "ISO dash double-dot __ . . __ . . __ . . __ . .", "A,12,-3,.5,-3,.5,-3"},
    {"ACAD_ISO13W100", "ISO double-dash double-dot __ __ . . __ __ . . _", "A,12,-3,12,-3,.5,-3,.5,-3"},
    {"ACAD_ISO14W100", "ISO dash triple-dot __ . . . __ . . . __ . . . _", "A,12,-3,.5,-3,.5,-3,.5,-3"},
    {"ACAD_ISO15W100", "ISO double-dash triple-dot __ __ . . . __ __ . .", "A,12,-3,12,-3,.5,-3,.5,-3,.5,-3"},
    {"BORDER", "Border __ __ . __ __ . __ __ . __ __ . __ __ .", "A,.5,-.25,.5,-.25,0,-.25"},
    {"BORDER2", "Border (.5x) __.__.__.__.__.__.__.__.__.__.__.", "A,.25,-.125,.25,-.125,0,-.125"},
    {"BORDERX2", "Border (2x) ____  ____  .  ____  ____  .  ___", "A,1,-.5,1,-.5,0,-.5"},
    {"CENTER", "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", "A,1.25,-.25,.25,-.25"},
    {"CENTER2", "Center (.5x) ___ _ ___ _ ___ _ ___ _ ___ _ ___", "A,.625,-.125,.125,-.125"},
    {"CENTERX2", "Center (2x) ________  __  ________  __  _____", "A,2.5,-.5,.5,-.5"},
    {"DASHDOT", "Dash dot __ . __ . __ . __ . __ . __ . __ . __", "A,.5,-.25,0,-.25"},
    {"DASHDOT2", "Dash dot (.5x) _._._._._._._._._._._._._._._.", "A,.25,-.125,0,-.125"},
    {"DASHDOTX2", "Dash dot (2x) ____  .  ____  .  ____  .  ___", "A,1,-.5,0,-.5"},
    {"DASHED", "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _", "A,.5,-.25"},
    {"DASHED2", "Dashed (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", "A,.25,-.125"},
    {"DASHEDX2", "Dashed (2x) ____  ____  ____  ____  ____  ___", "A,1,-.5"},
    {"DIVIDE", "Divide ____ . . ____ . . ____ . . ____ . . ____", "A,.5,-.25,0,-.25,0,-.25"},
    {"DIVIDE2", "Divide (.5x) __..__..__..__..__..__..__..__.._", "A,.25,-.125,0,-.125,0,-.125"},
    {"DIVIDEX2", "Divide (2x) ________  .  .  ________  .  .  _", "A,1,-.5,0,-.5,0,-.5"},
    {"DOT", "Dot . . . . . . . . . . . . . . . . . . . . . . .", "A,0,-.25"},
    {"DOT2", "Dot (.5x) .....................................", "A,0,-.125"},
    {"DOTX2", "Dot (2x) .  .  .  .  .  .  .  .  .  .  .  .  .", "A,0,-.5"},
    {"HIDDEN", "Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ __", "A,.25,-.125"},
    {"HIDDEN2", "Hidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ ", "A,.125,-.0625"},
    {"HIDDENX2", "Hidden (2x) ____ ____ ____ ____ ____ ____ ____ ", "A,.5,-.25"},
    {"PHANTOM", "Phantom ______  __  __  ______  __  __  ______", "A,1.25,-.25,.25,-.25,.25,-.25"},
    {"PHANTOM2", "Phantom (.5x) ___ _ _ ___ _ _ ___ _ _ ___ _ _", "A,.625,-.125,.125,-.125,.125,-.125"},
    {"PHANTOMX2", "Phantom (2x) ____________    ____    ____    _", "A,2.5,-.5,.5,-.5,.5,-.5"},
    {"FENCELINE1", "Fenceline circle ----0-----0----0-----0----0-----0--",
     "A,.3,-.1,[CIRC1,ltypeshp.shx,x=-.1,s=.1],-.1,1.2"},
    {"FENCELINE2", "Fenceline square ----[]-----[]----[]-----[]----[]---",
     "A,.3,-.1,[BOX,ltypeshp.shx,x=-.1,s=.1],-.1,1.2"},
    {"TRACKS", "Tracks -|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-", "A,.2,[TRACK1,ltypeshp.shx,s=.25],.2"},
    {"BATTING", "Batting SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
     "A,.0001,-.1,[BAT,ltypeshp.shx,x=-.1,s=.1],-.2,[BAT,ltypeshp.shx,r=180,x=.1,s=.1],-.1"},
    {"HOT_WATER_SUPPLY", "Hot water supply ---- HW ---- HW ---- HW ----",
     "A,.5,-.2,[\"HW\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.2"},
    {"GAS_LINE", "Gas line ----GAS----GAS----GAS----GAS----GAS----GAS--",
     "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.3"},
    {"ZIGZAG", "Zig zag /\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\",
     "A,.0001,-.2,[ZIG,ltypeshp.shx,x=-.2,s=.2],-.4,[ZIG,ltypeshp.shx,r=180,x=.2,s=.2],-.2"},
};
// The count is checked at compile time because the constants below index into this table.
static_assert(std::size(kRows) == 48, "three plain rows and the host's 45 linetypes");

// These are half-open bounds into kRows. Rows 3 to 16 are the 14 ISO rows, 17 to 40 are the host's
// 24 rows (8 families of three), and 41 to 47 are the 7 complex rows. A row inserted anywhere must
// move these bounds.
constexpr int kFirstIsoRow = 3, kFirstHostRow = 17, kFirstComplexRow = 41;

// Appends rows first through end - 1. When first equals end, nothing is appended.
void AppendRows(QByteArray& out, int first, int end)
{
    // Example: row 26 (DASHED) gives "*DASHED,Dashed __ __ ..." and then "A,.5,-.25", each line
    // followed by CR LF.
    for (int i = first; i < end; ++i) {
        out += '*';
        out += kRows[i].name;
        out += ',';
        out += kRows[i].description;
        out += "\r\n";
        // The pattern is written verbatim, including the brackets and quotes of the complex rows;
        // the C escapes in the table are its only quoting.
        out += kRows[i].pattern;
        out += "\r\n";
    }
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const LinetypeRow> BuiltinLinetypes() { return kRows; }

QByteArray LinetypeFileText()
{
    QByteArray out;
    // The header and the section banners are ";;" lines ending in CR LF, like the rows.
    out += ";;\r\n;;  acad.lin - linetype definitions of the host\r\n;;\r\n"
           ";;  Each linetype is a line \"*NAME,description\" and a pattern line \"A,...\": positive\r\n"
           ";;  numbers are dashes, negative ones gaps and 0 a dot, in drawing units.\r\n;;\r\n\r\n";
    // The host's families are written first even though the table lists the ISO rows before them.
    AppendRows(out, kFirstHostRow, kFirstComplexRow);
    out += "\r\n;;\r\n;;  ISO 128 (ISO/DIS 12011) linetypes\r\n"
           ";;  Lengths for a pen width of 1 mm; scale them by the pen width used.\r\n;;\r\n";
    AppendRows(out, kFirstIsoRow, kFirstHostRow);
    out += "\r\n;;\r\n;;  Complex linetypes: shapes of ltypeshp.shx and texts in the style STANDARD\r\n;;\r\n";
    // The complex section runs to the end of the table, so any row appended after ZIGZAG lands
    // here.
    AppendRows(out, kFirstComplexRow, int(std::size(kRows)));
    return out;
}
