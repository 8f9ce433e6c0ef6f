#pragma once
// CPntToolBar: the tool palette of the main dialog. Its buttons edit (cut, copy, paste, clear,
// undo, redo) and choose the drawing tool of the paint control; on four widened separators sit
// the eraser and pen width drop-downs and the foreground and transparency colour pickers. A click
// calls the paint control at once; OnUpdateCmdUI reads the control's state back into the buttons
// and the four controls (the dialog asks for it after each change).
//
// The button records keep their order: record i uses image i of bitmap 28133 and its label is the
// tool tip (index = id - 52768). The three view buttons (magnify, size to fit, resize) stay in
// the table but are deleted when the dialog asks to hide them: the bar then shows 26 items.
#include "iconeditor/controls/colourpicker.h"
#include "iconeditor/controls/combonotify.h"
#include "iconeditor/controls/coolcombo.h"
#include "iconeditor/toolbar/toolbarex.h"

#include <QList>
#include <QString>

class CPntCtrl;

struct ToolButtonRecord {
    unsigned id;  // 0: a separator
    QString label;
};

class CPntToolBar : public CToolBarEx, public CComboNotifyTarget {
    Q_OBJECT
public:
    static constexpr unsigned kFirstId = 52768;
    static constexpr unsigned kLastId = 52797;
    static constexpr unsigned ID_CUT = 52768, ID_COPY = 52769, ID_PASTE = 52770, ID_CLEAR = 52771, ID_UNDO = 52772,
                              ID_REDO = 52773, ID_MAGNIFY = 52774, ID_SIZETOFIT = 52775, ID_RESIZE = 52776,
                              ID_SELECT = 52777, ID_SAMPLER = 52778, ID_FILL = 52779, ID_TEXT = 52780,
                              ID_AIRBRUSH = 52781, ID_BLANK = 52782, ID_ERASER = 52783, ID_PEN = 52784,
                              ID_LINE = 52785, ID_ERASERWIDTH = 52786, ID_PENWIDTH = 52787, ID_RECTANGLE = 52789,
                              ID_ROUNDRECT = 52790, ID_ELLIPSE = 52791, ID_FILLEDRECT = 52792,
                              ID_FILLEDROUNDRECT = 52793, ID_FILLEDELLIPSE = 52794, ID_FOREGROUND = 52795,
                              ID_TRANSPARENCY = 52796;
    static constexpr int kBitmap = 28133;
    static constexpr int kPenBitmap = 28131;
    static constexpr int kEraserBitmap = 28132;
    static constexpr int kRecordCount = 29;

    static const int kPenWidths[5];
    static const int kEraserWidths[4];
    // The colours the pickers offer for images of up to 16 colours.
    static const CColourPicker::ColourRecord kStandardColours[16];

    // Picks the labels' language: the translation installed for Pixmerl (Traditional Chinese
    // for language id 0x0404), English otherwise, Simplified Chinese included.
    explicit CPntToolBar(QWidget* parent = nullptr);

    void SetHideViewButtons(bool hide) { m_hideViewButtons = hide; }
    bool Create(QWidget* parent, CPntCtrl* control, int bitmapId);

    void SetFlat(bool flat) override;
    virtual bool LoadButtonRecords();
    virtual bool CreateControls(int bitmapId);
    void PlaceControls();
    void OnUpdateCmdUI() override;

    qintptr OnComboNotify(const ComboNotify& notify) override;
    // The text of a tool tip request: for a child control (`isWindow`) the control under the
    // cursor (screen position), else the button `id`. True always; empty for none.
    bool GetToolTipText(bool isWindow, unsigned id, QPoint cursor, QString* text) const;

    // Runs the command of a button, as its click does.
    void RunCommand(unsigned id) { OnCommand(id); }

    const QList<ToolButtonRecord>& Records() const { return m_records; }
    CCoolCombo* EraserWidth() { return &m_eraserWidth; }
    CCoolCombo* PenWidth() { return &m_penWidth; }
    CColourPicker* Foreground() { return &m_foreground; }
    CColourPicker* Transparency() { return &m_transparency; }
    CPntCtrl* GetPaintControl() const { return m_control; }

protected:
    CommandState UpdateCommandUI(unsigned id) override;
    void OnCommand(unsigned id) override;
    void OnButtonsMoved() override { PlaceControls(); }
    bool ToolTipAt(QPoint point, QString* text) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static QList<ToolButtonRecord> ButtonRecords();
    CCoolCombo* ControlOf(unsigned id);
    const CCoolCombo* ControlOf(unsigned id) const;

    CCoolCombo m_eraserWidth;
    CCoolCombo m_penWidth;
    CColourPicker m_foreground;
    CColourPicker m_transparency;
    CPntCtrl* m_control = nullptr;
    int m_penWidthCount = 5;
    int m_eraserWidthCount = 4;
    bool m_hideViewButtons = false;
    int m_lastColourCount = 0;
    QList<ToolButtonRecord> m_records;
    QList<unsigned> m_controlIds;  // in the order 52786, 52787, 52795, 52796
};
