#pragma once
// Helpers shared by the host API's tests.
#include "cad/application.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/inputstream.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <gtest/gtest.h>

// Each test starts with one document, an empty command line and input, and no quit pending.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cad::setHeadless(true);
        cad::setInteractive(false);
        cad::clearQuitRequest();
        cad::inputStream().clear();
        cad::documentManager().closeAllDocuments();
        cad::documentManager().createNewDocument();
        cad::clearCommandLineText();
    }
    void TearDown() override
    {
        cad::inputStream().clear();
        cad::clearQuitRequest();
    }
    static QString printed() { return cad::commandLineText(); }
};

// Readable failure output for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }
QT_END_NAMESPACE

// Counts the occurrences of `what` in `text`.
inline int countOf(const QString& text, const QString& what) { return int(text.count(what)); }
