#pragma once
// Message boxes with the Win32 flags and answers, shown through Qt. A test or a headless host
// installs an answerer that is asked instead of showing a window.
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Buttons.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
// Icons.
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
// Default button.
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
    QString text;
    QString caption;
    unsigned type = MB_OK;
};

using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;

// Shows the box modally (or asks the answerer) and returns the button chosen.
// An empty caption shows "Error" for MB_ICONERROR boxes and the application's name otherwise.
int MessageBox(QWidget* parent, const QString& text, const QString& caption = {}, unsigned type = MB_OK);

// Installs an answerer; returns the one it replaces. An empty function restores the real boxes.
MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer);

// The default answer of a box nobody can see: OK, Yes, or the second button with MB_DEFBUTTON2.
int defaultAnswer(unsigned type);

}  // namespace ui
