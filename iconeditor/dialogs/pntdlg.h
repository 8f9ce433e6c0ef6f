#pragma once
// CPntDlg: a resizable dialog of the editor that remembers its place: its rectangle is written to
// the editor's profile at every move and size change, in the section "PaintDlg:<template id>",
// and restored when the dialog is set up (or the dialog is centred, when the rectangle is off
// the screen's work area).
#include "iconeditor/dialogs/nsflexdialog.h"

class CPntDlg : public CNSFlexDialog {
    Q_OBJECT
public:
    CPntDlg(int templateId, QWidget* parent = nullptr);

    int TemplateId() const { return m_templateId; }
    QString PlacementSection() const;

    virtual void SavePlacement();
    virtual void LoadPlacement();

    // The font the editor's templates are drawn in.
    static QFont TemplateFont();

protected:
    bool OnInitDialog() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_templateId;
    bool m_savesPlacement = false;
};
