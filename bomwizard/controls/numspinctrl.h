#pragma once
// The up-down control beside a numeric edit: it has no value of its own and steps the edit
// (its buddy) by the edit's step, also with the arrow keys in the edit.
#include <QWidget>

class CNumEdit;
class QToolButton;

class CNumSpinCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CNumSpinCtrl(QWidget* parent = nullptr);

    virtual void SetDelta(float delta);
    virtual float GetDelta() const;
    // Makes the edit the buddy; a numeric edit's value becomes 0.
    virtual void SetBuddy(QWidget* edit);
    virtual QWidget* GetBuddy() const { return m_buddy; }
    virtual void GetRange(float& minimum, float& maximum) const;
    virtual void SetRange(float minimum, float maximum);
    // The buddy's value; 0 when the buddy is no numeric edit.
    virtual float GetPos() const;
    virtual void SetPos(float value);

    // One click of an arrow: +1 up, -1 down.
    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CNumEdit* NumBuddy() const;

    QWidget* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
};
