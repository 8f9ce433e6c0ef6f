#pragma once
// What the two export dialogs that send the counts of chosen drawings away share: the list of
// drawings with check marks (a CCheckTreeBox in the place of control 476, id 10001) whose first
// item "Select all DWG" holds every offered drawing label as a child, all ticked when the dialog
// opens, and the labels still ticked at OK, in list order.
#include <QDialog>
#include <QStringList>

class CCheckTreeBox;
class QVBoxLayout;

class CDrawingChoiceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDC_DRAWING_PLACE = 476;
    static constexpr int IDC_DRAWING_LIST = 10001;

    // Filled by the caller before the dialog runs.
    QStringList m_offeredLabels;
    // Filled by OK.
    QStringList m_chosenLabels;

    // Null until the dialog has opened.
    CCheckTreeBox* DrawingList() const { return m_list; }

protected:
    explicit CDrawingChoiceDlg(QWidget* parent);

    // The place of the list in the derived dialog's layout.
    QVBoxLayout* DrawingPlace() const { return m_place; }
    // Builds the list on the first showing; the derived dialog then shows its members.
    void showEvent(QShowEvent* event) override;
    virtual void OnInitDialog() {}
    // The ticked drawing labels into m_chosenLabels.
    void TakeChosenLabels();

private:
    QVBoxLayout* m_place = nullptr;
    CCheckTreeBox* m_list = nullptr;
};
