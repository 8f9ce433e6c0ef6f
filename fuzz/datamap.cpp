// The BOM wizard's data map: a Lisp file and its .BOM record that exist already give the wizard's
// dialog their settings when it opens; the same bytes serve as both.
#include "fuzzsupport.h"

#include "bomwizard/lispgenerator.h"
#include "bomwizard/lumekoapp.h"
#include "bomwizard/lumekodlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    const QByteArray text = fuzz::bytes(data, size);
    ReadDataMapPairs(text);
    const QString lisp = fuzz::writeFile(QStringLiteral("routine.lsp"), text);
    const QString bom = fuzz::writeFile(QStringLiteral("routine.BOM"), text);
    CLumekoDlg dialog(lisp, bom, QStringLiteral("fn"));
    return 0;
}
