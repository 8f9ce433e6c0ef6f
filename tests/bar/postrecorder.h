#pragma once
// Records every text posted to the host's command line, byte for byte, as it enters the input
// line (before the command processor takes it).
#include "cad/inputstream.h"

#include <QObject>
#include <QStringList>

class PostRecorder {
public:
    PostRecorder()
    {
        cad::inputStream().clear();
        m_connection = QObject::connect(&cad::inputStream(), &cad::InputStream::pendingTextChanged,
                                        [this](const QString& text) {
                                            // The input line only grows by posted keys.
                                            if (text.size() > m_line.size() && text.startsWith(m_line))
                                                posts << text.mid(m_line.size());
                                            m_line = text;
                                        });
    }
    ~PostRecorder()
    {
        QObject::disconnect(m_connection);
        cad::inputStream().clear();
    }
    PostRecorder(const PostRecorder&) = delete;
    PostRecorder& operator=(const PostRecorder&) = delete;

    QStringList posts;

private:
    QMetaObject::Connection m_connection;
    QString m_line;
};

// Shows control characters so that a failed comparison can be read.
inline std::string Visible(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c.unicode() == 27)
            out += QStringLiteral("<ESC>");
        else if (c.unicode() == 30)
            out += QStringLiteral("<RS>");
        else if (c == u'\n')
            out += QStringLiteral("<LF>");
        else
            out += c;
    }
    return out.toStdString();
}
