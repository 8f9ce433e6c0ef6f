// What another program leaves on the clipboard, pasted into the icon editor's paint control: as a
// picture into a selection of the image, and as text into a text box of the text tool.
// The input: a byte choosing the image's depth (1, 4, 8 or 24 bits), one each for its width and
// height (1 to 64), one for the transparent colour (bit 0: shown, bits 1 and 2: which) and four
// for the selection; then the clipboard's formats, each a byte choosing its type and its data (a
// 16-bit size, then as many bytes).
#include "fuzzsupport.h"

#include "iconeditor/paint/pntctrl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

namespace {

QMimeData* Payload(fuzz::Reader& input)
{
    static const char* const types[] = {"image/png", "image/bmp", "application/x-qt-image", "image/x-xpm",
                                        "text/plain", "text/plain;charset=utf-8", "text/html", "text/uri-list"};
    auto* data = new QMimeData;
    while (!input.atEnd()) {
        const char* type = types[input.byte() % std::size(types)];
        data->setData(QString::fromLatin1(type), input.take(input.u16()));
    }
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    static QWidget* window = nullptr;
    static CPntCtrl* control = nullptr;
    if (!window) {
        window = new QWidget;
        window->resize(300, 260);
        control = new CPntCtrl(window);
        control->setGeometry(10, 10, 240, 230);
        window->show();
    }
    fuzz::Reader input(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    static const int depths[] = {1, 4, 8, 24};
    const int depth = depths[input.byte() % 4];
    const int width = input.byte() % 64 + 1;
    const int height = input.byte() % 64 + 1;
    const uint8_t transparency = input.byte();
    const int x = input.byte() % width, y = input.byte() % height;
    const QRect selection(x, y, input.byte() % (width - x) + 1, input.byte() % (height - y) + 1);
    QGuiApplication::clipboard()->setMimeData(Payload(input));

    if (!control->CreateImage(width, height, 1, depth))
        return 0;
    control->SetZoomPercent(400);
    control->ResetView();
    static const COLORREF colours[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 128, 128)};
    control->SetTransparentColour(colours[(transparency >> 1) & 3]);
    control->SetTransparencyDisplay(transparency & 1);

    control->SetMode(CPntCtrl::ModeSelect);
    control->SetSelectionRect(selection, false);
    control->Paste();

    control->SetMode(CPntCtrl::ModeText);
    QWidget* surface = control->viewport();
    const QPoint from = control->ImageToClient(selection.topLeft()) + QPoint(1, 1);
    const QPoint to = control->ImageToClient(selection.bottomRight()) + QPoint(1, 1);
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    control->Paste();
    control->SetMode(CPntCtrl::ModeSelect);
    return 0;
}
