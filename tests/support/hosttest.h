#pragma once
// The fixture of the host API's tests.
#include "cad/application.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/inputstream.h"

#include <QString>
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
        cad::freeAllSelectionSets();
        cad::clearTemporaryVectors();
        cad::resetSysVars();
        cad::clearCommandLineText();
    }
    void TearDown() override
    {
        cad::inputStream().clear();
        cad::clearQuitRequest();
    }
    static QString printed() { return cad::commandLineText(); }
};
