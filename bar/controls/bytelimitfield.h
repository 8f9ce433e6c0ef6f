#pragma once
// Text boxes of fields of a fixed number of bytes (records, drawing texts): what is typed stays
// within the bytes of the field's encoding (ui::ByteLimitValidator), and when more is refused the
// dialog's note says so (message 267, with the field's label and the number of bytes).
#include "ui/bytelimitvalidator.h"

class QLabel;
class QLineEdit;

// `label` as the dialog shows it; its colon (ASCII or full-width) is left out of the note.
void LimitFieldBytes(QLineEdit* edit, int maxBytes, ui::ByteLimitValidator::Measure measure, QLabel* note,
                     const QString& label);
