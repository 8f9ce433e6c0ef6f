#pragma once
// "WordBank Management": the word file of one category as a whole. The defined words (list 501)
// are what OK writes to the file; words come in one at a time (Input, Modify) or many at once
// from a drawing or a text file (Import, into list 505, from where Add < and Add All << take
// them over). The category's default height and rotation are written when their edit is left
// holding a number, and stay when the dialog is cancelled.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct WordEntry;

class CWordBankManageDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 397 };
    static constexpr int IDC_DEFINED = 501;
    static constexpr int IDC_IMPORTED = 505;

    explicit CWordBankManageDlg(QWidget* parent = nullptr);

    // The category's word file and its defaults, before the dialog opens.
    void SetWordFile(const QString& file) { m_file = file; }
    void SetDefaults(double height, double rotation);
    double DefaultHeight() const { return m_defaultHeight; }
    double DefaultRotation() const { return m_defaultRotation; }

    QTreeWidget* DefinedList() const { return m_defined; }
    QTreeWidget* ImportedList() const { return m_imported; }
    QLineEdit* HeightEdit() const { return m_heightEdit; }
    QLineEdit* RotationEdit() const { return m_rotationEdit; }

    // The buttons' commands.
    void OnImport();
    void OnInput();
    void OnModify();
    void OnAdd();
    void OnRemove();
    void OnAddAll();

public slots:
    // Writes the defined words, the count and the defaults to the file, then closes.
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadFile();
    // A default edit was changed and left: both defaults go to the file at once and the rows that
    // show them follow. Nothing is written while an edit holds no whole number.
    void OnDefaultsEdited();
    // The row a word makes when it comes from Input, Modify or Import: its numbers trimmed of
    // trailing zeros; a "*" word shows the defaults, a "u" word nothing.
    QTreeWidgetItem* EnteredRow(WordEntry word) const;
    // Moves (or copies) rows from one list to the end of the other.
    static void TransferRows(QTreeWidget* from, QTreeWidget* to, bool selectedOnly, bool keep);

    QString m_file;
    double m_defaultHeight = 1.0;
    double m_defaultRotation = 0.0;
    int m_heightDecimals = 1;
    int m_angleDecimals = 1;
    bool m_loading = false;
    bool m_defaultsEdited = false;  // typed into since the defaults were last written
    QLineEdit* m_heightEdit = nullptr;
    QLineEdit* m_rotationEdit = nullptr;
    QTreeWidget* m_defined = nullptr;
    QTreeWidget* m_imported = nullptr;
};
