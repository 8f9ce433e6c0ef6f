#pragma once
// A word of the Word Bank put into the current drawing as a single-line text: the text follows
// the cursor from the drop point until the user picks its point; a word defined "u" then asks for
// its height and turns with the cursor until the user picks or types its rotation; every text
// carries the word's BOM data ("VANTREL"), and the same word goes in again at the same drop point
// until the user answers "N".
#include "commandfolders/wordbank/wordfile.h"

// The drop point in pixels of the drawing view. The word's text is cut to the first 255 bytes
// that the drawing keeps of it in its code page (never inside a character) and kept so. 1 when the passes end normally (an answer "N", a break,
// or a continue question not answered normally), 0 when a step failed (its message printed).
int InsertWordText(int x, int y, WordEntry& word);
