// The tips file of the tip of the day: the dialog opened on the file, and a few tips read on.
#include "fuzzsupport.h"

#include "bar/base/pathutils.h"
#include "bar/dialogs/dailytipdlg.h"
#include "bar/texts/messagetable.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    static const bool folders = [] {
        SetModuleFolder(fuzz::workFolder());
        return QDir().mkpath(fuzz::workFolder() + QStringLiteral("TVTLSYS"));
    }();
    (void)folders;
    fuzz::writeFile(QStringLiteral("TVTLSYS/") + g_messageTable.Get(21), fuzz::bytes(data, size));
    CDailyTipDlg dialog;
    for (int i = 0; i < 4; ++i)
        dialog.GetNextTip();
    return 0;
}
