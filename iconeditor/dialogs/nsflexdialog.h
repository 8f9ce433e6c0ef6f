#pragma once
// CNSFlexDialog: a resizable dialog. Its controls are placed from a template in dialog units;
// AddConstraint tells how each one follows the dialog's growth (see CNSFlexLayout), and the
// dialog cannot be made smaller than its template. OK reads the controls and ends the dialog
// when ApplyChanges accepts.
//
// OnInitDialog runs once, when the dialog is first shown (as the window system ran it when the
// dialog's window was made).
#include "iconeditor/dialogs/nsflexlayout.h"

#include <QDialog>

class CNSFlexDialog : public QDialog {
    Q_OBJECT
public:
    explicit CNSFlexDialog(QWidget* parent = nullptr, int applyContext = 0);

    void AddConstraint(int id, CNSFlexHorizontalConstraint horizontal, CNSFlexVerticalConstraint vertical);
    CNSFlexLayout* GetLayout() const { return m_layout; }

    // Controls by id.
    static void SetDlgItemId(QWidget* control, int id);
    QWidget* GetDlgItem(int id) const;
    // A template rectangle in pixels, in the dialog's font.
    QRect MapDialogRect(int x, int y, int width, int height) const;

    virtual bool ApplyChanges(int context) { return true; }
    virtual void SetApplyContext(int context) { m_applyContext = context; }

    // Runs the set-up now if it has not run yet.
    void EnsureInitialised();
    bool IsInitialised() const { return m_initialised; }
    QSize MinimumTrackingSize() const { return m_minimumTracking; }

    void accept() override;

protected:
    // The minimum tracking size and the design size become the present size.
    virtual bool OnInitDialog();
    void showEvent(QShowEvent* event) override;

private:
    CNSFlexLayout* m_layout;
    QSize m_minimumTracking;
    int m_applyContext;
    bool m_initialised = false;
};
