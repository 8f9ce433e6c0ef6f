#pragma once
// The Lisp function tvkodrin: (tvkodrin mode selection style) converts the texts of the selected
// entities (nil: every entity of the drawing) by the mode (see textconverter.h) and gives them the
// text style, as one undo step. TEXT and MTEXT (the whole text of an MTEXT, its pieces cut anew
// at character boundaries), the text of a DIMENSION (whose block's first MTEXT takes the style),
// the value, tag and prompt of ATTDEF and the value and tag of ATTRIB are converted; a block
// reference has its definition converted once per call (nested references included) and its own
// attributes. Messages are English and go to the command line.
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
// end), whatever the selection holds after it.
class KodrinConversion {
public:
    KodrinConversion(const TextConverter& converter, std::string style);

    void ConvertEntity(cad::EntityList list);
    void ConvertInsert(const cad::EntityList& reference);
    void SetDimensionTextStyle(const std::string& blockName);

private:
    void convertGroup(cad::EntityGroup& group) const;
    void setStyle(cad::EntityList& list) const;
    static void writeBack(const cad::EntityList& list);

    const TextConverter& m_converter;
    std::string m_style;
    // Block names as the drawing's bytes (two names may decode alike), compared as the block
    // table compares them.
    std::vector<std::string> m_convertedBlocks;
    std::vector<std::string> m_walking;  // the blocks whose definitions are being walked
};

}  // namespace kodrin
