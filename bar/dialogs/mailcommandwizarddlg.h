#pragma once
// Builds the command text of a folder item that sends a mail through the Lisp function
// TVTL_SENDMAIL: "(TVTL_SENDMAIL <attachment> "<to>" "<cc>" "<subject>" "<body>")", and reads such
// a text back into its fields (FormatSendMailCommand and ParseSendMailCommand, launchers.h).
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CMailCommandWizardDlg : public QDialog {
    Q_OBJECT
public:
    // Attachment choices.
    enum Attachment { kAttachNone = 0, kAttachCurrentDwg = 1, kAttachSelectEntity = 2 };

    explicit CMailCommandWizardDlg(QWidget* parent = nullptr);

    // The item's current command: a mail command fills the fields, any other text leaves them.
    void SetCommand(const QString& command);
    // After OK: the mail command built from the fields.
    QString GetCommand() const { return m_command; }

    // The field values as the dialog holds them.
    QString GetTo() const;
    QString GetCc() const;
    QString GetSubject() const;
    QString GetBody() const;
    int GetAttachment() const;

public slots:
    // Builds the command, each field a Lisp string that carries the text as typed; a field no
    // Lisp string can carry is refused (message, dialog left open).
    void accept() override;

private:
    QString m_command;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_cc = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QRadioButton* m_attach[3] = {};
};
