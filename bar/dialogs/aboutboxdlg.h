#pragma once
// The About dialog of the main menu: the plug-in's icon, what it is and its version, and links to
// the product's web site, its local home page and its support address.
#include <QDialog>

class CLinkStatic;

class CAboutBoxDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBoxDlg(QWidget* parent = nullptr);

    // The four link fields, top to bottom.
    CLinkStatic* Link(int i) const { return m_links[i]; }

private:
    CLinkStatic* m_links[4] = {};
};

// The main menu's About: the dialog without a parent.
void ShowAboutCommand();
