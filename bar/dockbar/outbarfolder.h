#pragma once
// One folder of the Outlook-style folder bar: its caption, the content window that the function
// folder node made, and that node. The folder owns neither the window nor the node.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class CFolderNode;

class COutBarFolder {
public:
    COutBarFolder(const QString& caption, QWidget* window, int32_t extra)
        : m_caption(caption), m_extra(extra), m_window(window)
    {
    }

    QString m_caption;
    int32_t m_extra = 0;
    CFolderNode* m_node = nullptr;
    // Guarded: the node deletes its window whenever it likes.
    QPointer<QWidget> m_window;
};
