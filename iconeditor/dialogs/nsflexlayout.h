#pragma once
// CNSFlexLayout: the layout of a resizable dialog. Each control it knows keeps its template place
// and moves its edges by fixed shares of the dialog's growth beyond its design size: fixed
// (neither edge moves), move (both move: the control shifts), stretch (the far edge moves: the
// control grows). Below the design size nothing moves, so controls never shrink below their
// template layout.
#include <QLayout>
#include <QList>
#include <QRect>

#include <functional>

// A constraint of one axis: the share of the growth that the near and the far edge move by.
struct CNSFlexConstraint {
    float nearEdge = 0;
    float farEdge = 0;
};
struct CNSFlexHorizontalConstraint : CNSFlexConstraint {};
struct CNSFlexVerticalConstraint : CNSFlexConstraint {};

inline constexpr CNSFlexHorizontalConstraint NSFlexHorizontallyFixed{{0, 0}};
inline constexpr CNSFlexHorizontalConstraint NSFlexShiftRight{{1, 1}};
inline constexpr CNSFlexHorizontalConstraint NSFlexExpandRight{{0, 1}};
inline constexpr CNSFlexVerticalConstraint NSFlexVerticallyFixed{{0, 0}};
inline constexpr CNSFlexVerticalConstraint NSFlexShiftDown{{1, 1}};
inline constexpr CNSFlexVerticalConstraint NSFlexExpandDown{{0, 1}};

class CNSFlexLayout : public QLayout {
public:
    // Finds a control of the dialog by its id; null when there is none (yet).
    using ControlFinder = std::function<QWidget*(int id)>;

    CNSFlexLayout(QWidget* dialog, ControlFinder find);

    // The client size the template places refer to (taken at set-up).
    void SetDesignSize(QSize size) { m_design = size; }
    QSize DesignSize() const { return m_design; }
    void AddConstraint(int id, CNSFlexHorizontalConstraint horizontal, CNSFlexVerticalConstraint vertical);

    // Places the controls for a client size. The first layout after records were added takes
    // every control's place as its template place; while a control is missing nothing moves.
    void Layout(QSize client);

    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override { return m_design; }
    QSize minimumSize() const override { return m_design; }
    void addItem(QLayoutItem* item) override { delete item; }
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }

private:
    struct Record {
        int id;
        QRect place;
        CNSFlexHorizontalConstraint horizontal;
        CNSFlexVerticalConstraint vertical;
    };
    bool Resolve();

    ControlFinder m_find;
    QSize m_design{0, 0};
    QList<Record> m_records;
    bool m_resolved = false;
};
