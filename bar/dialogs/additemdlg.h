#pragma once
// Asks for the name of a new entry (a folder of a directory tree, a word bank category) and
// checks it: not one of the other names (case ignored), not empty, a valid node name.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;

class CAddItemDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddItemDlg(QWidget* parent = nullptr);

    // The names the new name must differ from.
    void SetOtherNames(const QStringList& names) { m_otherNames = names; }
    const QStringList& GetOtherNames() const { return m_otherNames; }
    void SetName(const QString& name);
    // After OK: the name, blanks trimmed at both ends.
    QString GetName() const { return m_name; }

public slots:
    // Refuses, with a message and the dialog left open, a name equal to another one (the name is
    // emptied), an empty name and a name that cannot be a folder or a key.
    void accept() override;

protected:
    CAddItemDlg(const QString& caption, const QString& label, QWidget* parent);

private:
    QString m_name;
    QStringList m_otherNames;
    QLineEdit* m_edit = nullptr;
};
