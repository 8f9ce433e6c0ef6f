#pragma once
// The small up and down arrows beside a number edit: a position kept within a range, moved by
// one with each click. The upper arrow raises the number. The owner hears of each click and
// moves its number.
#include <QWidget>
#include <cstdint>

class QToolButton;

class CArrowBar : public QWidget {
    Q_OBJECT
public:
    // Scroll codes of the two arrows.
    static constexpr int SB_LINEUP = 0;
    static constexpr int SB_LINEDOWN = 1;

    explicit CArrowBar(QWidget* parent = nullptr);
    ~CArrowBar() override;

    void SetRange(int32_t minimum, int32_t maximum);
    int32_t Minimum() const { return m_min; }
    int32_t Maximum() const { return m_max; }
    // Kept within the range.
    void SetPos(int32_t position);
    int32_t GetPos() const { return m_pos; }

    // Line up adds 1, line down subtracts 1, within the range; other codes leave the position.
    void Scroll(int code);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    // An arrow was clicked (SB_LINEUP or SB_LINEDOWN); the position has not moved yet.
    void arrowClicked(int code);

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int32_t m_min = 0;
    int32_t m_max = 100;
    int32_t m_pos = 0;
};
