#pragma once
// "Combine then insert": one text made of several words of the Word Bank (each click on a word
// appends it), with its height and angle asked at insertion or given here, and its BOM data; its
// OK button ("Insert") hands it to the text insertion. The tree chooses the category whose words
// are listed.
#include <QDialog>
#include <QString>

class CWordCategoryTree;
class CWordBomFields;
class QLineEdit;
class QListWidget;
class QRadioButton;

class CCombineInsertDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 545 };
    static constexpr int IDC_TEXT = 540;
    static constexpr int IDC_WORDS = 541;
    static constexpr int IDC_CATEGORIES = 542;
    enum Choice : int { kAskAtInsertion = 0, kUseValues = 1 };

    explicit CCombineInsertDlg(QWidget* parent = nullptr);

    // The category whose words are listed, and the root of the category tree (both with a
    // trailing '/').
    void SetFolders(const QString& category, const QString& treeRoot);
    QString CategoryFolder() const { return m_category; }

    // Exchanged with the controls when the dialog opens and on Insert.
    QString m_text;
    int m_choice = kAskAtInsertion;
    double m_angle = 0.0;
    double m_height = 1.0;
    QString m_bomId;
    QString m_bomName;
    QString m_bomMemo;

    QLineEdit* TextEdit() const { return m_textEdit; }
    QListWidget* WordList() const { return m_words; }
    CWordCategoryTree* CategoryTree() const { return m_tree; }
    QRadioButton* ChoiceButton(int choice) const { return m_options[choice]; }
    QLineEdit* HeightEdit() const { return m_heightEdit; }
    QLineEdit* AngleEdit() const { return m_angleEdit; }
    CWordBomFields* BomFields() const { return m_bom; }

    // A word chosen in the list: appended to the text, which gets the focus.
    void OnWordChosen(const QString& word);

public slots:
    // The range check of the height (1e-11 to 1e+24); a value outside keeps the dialog open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillWords();
    void UpdateEnabling();

    QString m_category;
    QString m_treeRoot;
    QLineEdit* m_textEdit = nullptr;
    QRadioButton* m_options[2] = {};
    QLineEdit* m_angleEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    CWordBomFields* m_bom = nullptr;
    QListWidget* m_words = nullptr;
    CWordCategoryTree* m_tree = nullptr;
};
