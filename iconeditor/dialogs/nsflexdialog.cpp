/*
 * Controls are found by an integer id stored as a dynamic property, and the layout is handed a
 * lambda that looks them up that way. The one-time set-up runs on the first non-spontaneous show.
 * It makes the present size both the layout's design size and the minimum size. OK closes the
 * dialog only when ApplyChanges agrees.
 */
#include "iconeditor/dialogs/nsflexdialog.h"

#include "ui/dialogunits.h"

#include <QShowEvent>

namespace {
const char* const kIdProperty = "nsflexControlId";
}

CNSFlexDialog::CNSFlexDialog(QWidget* parent, int applyContext)
    : QDialog(parent),
      m_layout(new CNSFlexLayout(this, [this](int id) { return GetDlgItem(id); })),
      m_applyContext(applyContext)
{
}

void CNSFlexDialog::SetDlgItemId(QWidget* control, int id) { control->setProperty(kIdProperty, id); }

QWidget* CNSFlexDialog::GetDlgItem(int id) const
{
    // Only direct children are searched; when two share an id, the first one found wins.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant v = child->property(kIdProperty);
        if (v.isValid() && v.toInt() == id)
            return child;
    }
    return nullptr;
}

QRect CNSFlexDialog::MapDialogRect(int x, int y, int width, int height) const
{
    return ui::DialogUnits(font()).Rect(x, y, width, height);
}

void CNSFlexDialog::AddConstraint(int id, CNSFlexHorizontalConstraint horizontal, CNSFlexVerticalConstraint vertical)
{
    m_layout->AddConstraint(id, horizontal, vertical);
}

bool CNSFlexDialog::OnInitDialog()
{
    m_minimumTracking = size();
    m_layout->SetDesignSize(size());
    setMinimumSize(m_minimumTracking);
    return true;
}

void CNSFlexDialog::EnsureInitialised()
{
    if (m_initialised)
        return;
    m_initialised = true;
    OnInitDialog();
}

void CNSFlexDialog::showEvent(QShowEvent* event)
{
    // Shows that the window system sends on its own, such as restoring a minimised window, do not
    // start the set-up.
    if (!event->spontaneous())
        EnsureInitialised();
    QDialog::showEvent(event);
}

void CNSFlexDialog::accept()
{
    // When ApplyChanges returns false the dialog stays open.
    if (ApplyChanges(m_applyContext))
        QDialog::accept();
}
