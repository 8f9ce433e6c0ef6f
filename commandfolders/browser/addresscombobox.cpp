/*
 * An editable combo that completes typed text from its own items and opens the shown text on
 * Enter. keyPressEvent sets the completion flag before the line edit changes, and OnEditUpdate
 * reads that flag when the textEdited signal follows.
 */
#include "commandfolders/browser/addresscombobox.h"

#include "commandfolders/browser/browserpage.h"

#include <QKeyEvent>
#include <QLineEdit>

CAddressComboBox::CAddressComboBox(CBrowserPage* page, QWidget* parent) : QComboBox(parent), m_page(page)
{
    setObjectName(QStringLiteral("address"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The completion is the box's own prefix search, below.
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, &CAddressComboBox::OnEditUpdate);
}

void CAddressComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    m_autoComplete = key != Qt::Key_Backspace && key != Qt::Key_Delete;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        m_page->Navigate(currentText());
    QComboBox::keyPressEvent(event);
}

void CAddressComboBox::OnEditUpdate(const QString& typed)
{
    if (!m_autoComplete || typed.isEmpty())
        return;
    const int match = findText(typed, Qt::MatchStartsWith);
    if (match < 0) {
        setEditText(typed);
        return;
    }
    // The whole entry, with the part that was not typed selected.
    const QString entry = itemText(match);
    setCurrentIndex(match);
    setEditText(entry);
    // Example: typing "ex" with "example.com" listed selects 9 characters from position 2, so the
    // next key typed replaces the suggested rest.
    lineEdit()->setSelection(typed.size(), entry.size() - typed.size());
}
