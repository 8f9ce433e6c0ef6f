#pragma once
// A static text that works as a hyperlink: coloured and underlined, a hand cursor, the target as
// its tooltip, and opening the target when clicked (the link fields of the About dialog).
#include <QColor>
#include <QLabel>
#include <functional>

class CLinkStatic : public QLabel {
    Q_OBJECT
public:
    // Opens a target as the desktop does and answers the shell's result: above 32 on success,
    // else one of the error numbers that ErrorText knows.
    using Opener = std::function<int(const QString& target)>;
    // Installs another opener (tests); returns the one it replaces. Empty restores the desktop's.
    static Opener SetOpener(Opener opener);
    // The text shown after "Unable to open hyperlink:\n\n" for a failed result.
    static QString ErrorText(int result);

    explicit CLinkStatic(QWidget* parent = nullptr);
    CLinkStatic(const QString& text, QWidget* parent = nullptr);
    ~CLinkStatic() override;

    void SetURL(const QString& target);
    QString GetURL() const { return m_target; }
    void SetUnderline(bool underline);
    void SetVisited(bool visited);
    bool IsVisited() const { return m_visited; }
    bool IsHovering() const { return m_hover; }
    // The colour the text is drawn in now: hover, else visited, else link.
    QColor CurrentColor() const;

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Attach();
    void FitToText();
    void ApplyLook();
    void FollowLink();

    QColor m_linkColour{0, 0, 238};
    QColor m_visitedColour{85, 26, 139};
    QColor m_hoverColour;
    bool m_hover = false;
    bool m_visited = false;
    bool m_underline = true;
    bool m_fitToText = true;
    bool m_attached = false;
    QString m_target;
};
