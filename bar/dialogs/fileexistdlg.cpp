/*
 * Lays out the question above four buttons, each of which calls Choose with its own choice. Choose
 * records the choice and ends the dialog, rejecting for No and accepting for the other three.
 * reject() is routed through Choose, so Escape and the close box record No as well.
 */
#include "bar/dialogs/fileexistdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CFileExistDlg::CFileExistDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("File Exist , Overwrite ?"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(280);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        QString text;
        int choice;
    } rows[] = {
        {"yes", tr("Yes"), kYes},
        {"yesToAll", tr("Yes to All"), kYesToAll},
        {"no", tr("No"), kNo},
        {"notAll", tr("Not All"), kNotAll},
    };
    for (const auto& row : rows) {
        auto* button = new QPushButton(row.text, this);
        button->setObjectName(QString::fromLatin1(row.name));
        // With auto-default off on every button and only Yes made default, Enter answers Yes
        // whichever button has the focus.
        button->setAutoDefault(false);
        if (row.choice == kYes)
            button->setDefault(true);
        const int choice = row.choice;
        // The choice is captured by value, one copy per button, because row is only a reference
        // into the loop's array.
        connect(button, &QPushButton::clicked, this, [this, choice] { Choose(choice); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
}

void CFileExistDlg::SetText(const QString& text)
{
    m_text->setText(text);
}

QString CFileExistDlg::GetText() const
{
    return m_text->text();
}

void CFileExistDlg::Choose(int choice)
{
    m_choice = choice;
    // Yes, Yes to All and Not All all end as accepted, so callers tell them apart through
    // GetChoice rather than the exec result.
    if (choice == kNo)
        QDialog::reject();
    else
        QDialog::accept();
}

void CFileExistDlg::reject()
{
    Choose(kNo);
}
