#pragma once
// The base of the seven settings pages of the New Folder dialog, one per kind of function
// folder: numbers typed into edits with small arrows beside them, each number with the range of
// its arrows and the range a typed value must keep, and the previews that the numbers draw.
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class CArrowBar;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CFolderKindPage : public QWidget {
    Q_OBJECT
public:
    explicit CFolderKindPage(QWidget* parent = nullptr);
    ~CFolderKindPage() override;

    // Takes the controls' values, numbers in page order, each with its range check; at the first
    // number refused the standard message is shown and false is answered.
    virtual bool TakeValues();
    // Moves the values into the controls and draws the previews.
    virtual void PutValues();
    // The page's opening: the arrows' ranges and positions, then the values into the controls.
    virtual void OnInitPage();

    // A click on the arrows of number `index` (CArrowBar::SB_LINEUP or SB_LINEDOWN).
    void OnVScroll(int index, int code);

    // The controls of number `index`, in page order.
    QLineEdit* NumberEdit(int index) const { return m_numbers.at(size_t(index)).edit; }
    CArrowBar* NumberArrows(int index) const { return m_numbers.at(size_t(index)).arrows; }
    int NumberCount() const { return int(m_numbers.size()); }

    // A white picture of the size with a black frame and both diagonals.
    static QPixmap IconSizePreview(int width, int height);

    // ---- The shared folder of the Block List, Block Tree and Document Tree pages ------------
    int32_t GetUseSharedFolder() const { return m_useSharedFolder; }
    void SetUseSharedFolder(int32_t on) { m_useSharedFolder = on ? 1 : 0; }
    QString GetSharedFolder() const { return m_sharedFolder; }
    QCheckBox* SharedFolderCheck() const { return m_sharedCheck; }
    QLineEdit* SharedFolderEdit() const { return m_sharedEdit; }
    QPushButton* BrowseButton() const { return m_browseButton; }
    // The check box clicked: the edit and the button are enabled exactly when it is on.
    void OnSharedFolderClicked();
    // The button: the folder browser; a folder chosen becomes the shared folder as it is.
    void OnBrowseSharedFolder();

protected:
    static constexpr int32_t kNoTypedRange = INT32_MIN;

    // Adds a number kept in `value`; a typed range of kNoTypedRange takes the arrows' range.
    // Returns its index.
    int AddNumber(int32_t* value, const QString& objectName, int32_t arrowMin, int32_t arrowMax,
                  int32_t typedMin = kNoTypedRange, int32_t typedMax = kNoTypedRange);
    // The edit and arrows of a number side by side, for the page's layout.
    QWidget* NumberRow(int index);
    // A titled box with numbers `x` and `y` as its "X:" and "Y:" rows.
    QGroupBox* PairBox(const QString& title, int x, int y);
    // A titled box holding a centred picture control of at least `side` pixels square.
    QGroupBox* PreviewBox(const QString& title, QLabel*& picture, const QString& objectName, int side);
    // Sets a picture control, the picture shown before going first.
    static void SetPicture(QLabel* picture, const QPixmap& pixmap);

    // After number `index` took a new value from its arrows: further steps of the page.
    virtual void OnArrowMoved(int index);
    // After number `index` was taken from its edit: ranges that depend on it.
    virtual void OnValueTaken(int index);
    virtual void DrawPreviews();

    // Makes the check box, the edit and the button of the shared folder.
    void MakeSharedFolderControls(const QString& checkText, const QString& editName);
    void TakeSharedFolder();
    void PutSharedFolder();

    struct Number {
        int32_t* value = nullptr;
        QLineEdit* edit = nullptr;
        CArrowBar* arrows = nullptr;
        int32_t typedMin = kNoTypedRange;
        int32_t typedMax = kNoTypedRange;
        int32_t arrowMin = 0;
        int32_t arrowMax = 0;
    };
    std::vector<Number> m_numbers;

    int32_t m_useSharedFolder = 0;
    QString m_sharedFolder;
    QCheckBox* m_sharedCheck = nullptr;
    QLineEdit* m_sharedEdit = nullptr;
    QPushButton* m_browseButton = nullptr;
};
