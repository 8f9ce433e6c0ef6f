#pragma once
// The order in which the BOM tree list sorts its rows by one column's text. Texts that hold a
// number sort by it: "Pipe9" before "Pipe10". The order is a strict weak order (a sort may rely
// on it), made of keys compared one after the other:
// 1. the text before the first digit, compared in the system language's code page with the case
//    of ASCII letters ignored;
// 2. that text again with case, a lower-case letter before its upper-case form ("pipe10" before
//    "PIPE9");
// 3. the first run of digits as a number of any length (no digit: 0, so "abc" before "abc5");
// 4. the whole text, as in 1., then with case.
#include <QString>

// -1, 0 or 1 as `a` sorts before, with or after `b`.
int CompareRowTexts(const QString& a, const QString& b);
