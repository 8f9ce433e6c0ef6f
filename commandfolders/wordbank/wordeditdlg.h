#pragma once
// "Add/Modify Word": one word of the Manage dialog, how its height and angle are taken at
// insertion (asked, the category default, or its own values, which only the last choice edits)
// and its BOM data.
#include "commandfolders/wordbank/wordfile.h"

#include <QDialog>
#include <QString>

class CWordBomFields;
class QLineEdit;
class QRadioButton;

class CWordEditDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 398 };
    static constexpr int IDC_WORD = 506;
    static constexpr int IDC_ANGLE = 510;
    static constexpr int IDC_HEIGHT = 509;
    // The choices and the definitions they stand for.
    enum Choice : int { kAsk = 0, kDefault = 1, kOwnValues = 2 };
    static constexpr int kMaxWordLength = 4096;

    explicit CWordEditDlg(QWidget* parent = nullptr);

    // The definition of a choice ("u", "*", "v") and the choice of a definition.
    static QString DefinitionOf(int choice);
    static int ChoiceOf(const QString& definition);

    // The fields from a word (its own height and angle only for its own values), and the word the
    // fields make.
    void SetEntry(const WordEntry& word);
    WordEntry Entry() const;

    // Exchanged with the controls when the dialog opens and on OK.
    QString m_word;
    int m_choice = kAsk;
    double m_angle = 0.0;
    double m_height = 1.0;
    QString m_bomId;
    QString m_bomName;
    QString m_bomMemo;

    QLineEdit* WordEdit() const { return m_wordEdit; }
    QLineEdit* AngleEdit() const { return m_angleEdit; }
    QLineEdit* HeightEdit() const { return m_heightEdit; }
    QRadioButton* ChoiceButton(int choice) const { return m_options[choice]; }
    CWordBomFields* BomFields() const { return m_bom; }

public slots:
    // The range checks (angle 0 to 360, height 1e-08 to 1e+26); a value outside keeps the
    // dialog open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnChoice(int choice);
    void UpdateEnabling();

    QLineEdit* m_wordEdit = nullptr;
    QRadioButton* m_options[3] = {};
    QLineEdit* m_angleEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    CWordBomFields* m_bom = nullptr;
};
