#pragma once
// The Lisp function tvkodrin: (tvkodrin mode selection style) converts the texts of the selected
// entities (nil: every entity of the drawing) by the mode (see textconverter.h) and gives them the
// text style, as one undo step. TEXT and MTEXT (the whole text of an MTEXT, its pieces cut anew
// at character boundaries), the text of a DIMENSION (whose block's first MTEXT takes the style),
// the value, tag and prompt of ATTDEF and the value and tag of ATTRIB are converted; a block
// reference has its definition converted once per call (nested references included) and its own
// attributes. Messages are English and go to the command line, but for those that tell of a
// drawing's characters (kodrinmessages.h).
//
// Modes 0 to 2 turn a drawing of one Chinese code page into the other: afterwards the drawing has
// the target's code page, and every text the call did not convert (names, texts not chosen,
// extended data) keeps its characters in it. A mode is refused on a drawing whose code page is
// the other Chinese one than the mode reads, and on a drawing of R2007 or later for modes 0 to 2.
#include "codeconv/textconverter.h"

#include "cad/editor.h"
#include "cad/entitylist.h"
#include "cad/lisp.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace kodrin {

// The function's callback in the host's Lisp: LispKodrin with the configurations of
// `configFolder`; answers nil.
cad::LispResult DispatchKodrinFunction(const std::vector<cad::LispValue>& args, const QString& configFolder);
// Defines tvkodrin in the current drawing, with the configurations of `configFolder`.
int RegisterKodrinFunction(const QString& configFolder);

// Checks the arguments, then converts. RTNORM in every case; what went wrong is printed.
int LispKodrin(const std::vector<cad::LispValue>& args, const QString& configFolder);

// The converted text cut into the pieces of an MTEXT: groups 3 of at most 250 bytes, then the
// group 1, never inside a character of the code page or an escape sequence.
std::vector<std::string> SplitMTextPieces(const std::string& text, int codePage);

// One call's conversion: the converter of its mode, the style, and the blocks whose definitions
// were converted in this call. A reference converts its own attributes only (up to its sequence
// end), whatever the selection holds after it. The walk converts the texts as they stand and
// keeps the results; WriteBack then writes them into the entities, so that the drawing may be
// given the target's code page in between.
class KodrinConversion {
public:
    KodrinConversion(const TextConverter& converter, std::string style);

    void ConvertEntity(cad::EntityList list);
    void ConvertInsert(const cad::EntityList& reference);
    void SetDimensionTextStyle(const std::string& blockName);
    // Writes the converted texts and the style into the entities, in the order they were walked.
    void WriteBack();
    // The characters that became "?" in the texts converted so far.
    size_t Lost() const { return m_lost; }

private:
    // What one entity gets: its converted texts in the order its list holds them (an MTEXT's
    // whole text as one; none for a reference, which is written back as it is), and the style
    // or not.
    struct Converted {
        cad::ObjectId entity;
        std::vector<std::string> texts;
        bool style = false;
    };
    void setStyle(cad::EntityList& list, const std::string& style) const;
    void write(const Converted& converted, const std::string& style) const;

    const TextConverter& m_converter;
    std::string m_style;
    // Block names as the drawing's bytes (two names may decode alike), compared as the block
    // table compares them.
    std::vector<std::string> m_convertedBlocks;
    std::vector<std::string> m_walking;  // the blocks whose definitions are being walked
    std::vector<Converted> m_converted;
    size_t m_lost = 0;
};

}  // namespace kodrin
