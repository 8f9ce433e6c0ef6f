// The quick-view cache of a Block List folder: the input's three parts (fuzz::parts) as the small
// and the large image list and the list file, loaded by a list on the folder. Each image-list
// stream that reads is also written again, and what it writes must read back as the same list.
#include "fuzzsupport.h"

#include "blockfolders/blocklistctrl.h"
#include "ui/imagelist.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {

void ExpectRoundTrip(const QByteArray& stream)
{
    ui::ImageList list;
    if (!list.Read(stream))
        return;
    ui::ImageList back;
    bool same = back.Read(list.Write()) && back.GetImageCount() == list.GetImageCount()
                && back.ImageSize() == list.ImageSize() && back.Flags() == list.Flags();
    for (int i = 0; same && i < list.GetImageCount(); ++i)
        same = back.Image(i) == list.Image(i) && back.Pixmap(i).toImage() == list.Pixmap(i).toImage();
    if (!same) {
        std::fprintf(stderr, "an image list written does not read back as itself\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    static CBlockListCtrl* list = [] {
        QDir().mkpath(fuzz::workFolder() + QStringLiteral("blocks"));
        auto* l = new CBlockListCtrl(0, QString(), nullptr);
        l->SetFolderPath(fuzz::workFolder() + QStringLiteral("blocks/"));
        l->SetImageSizes(32, 32, 16, 15);
        l->OnCreate();
        return l;
    }();
    const QList<QByteArray> files = fuzz::parts(fuzz::bytes(data, size));
    const char* names[] = {"blocks/SImgList.imf", "blocks/LImgList.imf", "blocks/ListInfo.Flt"};
    for (int i = 0; i < 3; ++i)
        fuzz::writeFile(QString::fromLatin1(names[i]), files.value(i));
    list->LoadFolder();
    for (int i = 0; i < 2; ++i)
        ExpectRoundTrip(files.value(i));
    return 0;
}
