/*
 * Builds the over-limit note from the field's label, with its colons removed and trimmed, plus the
 * byte count, then installs the byte-limit validator on the edit.
 */
#include "bar/controls/bytelimitfield.h"

#include "bar/texts/messagetable.h"

void LimitFieldBytes(QLineEdit* edit, int maxBytes, ui::ByteLimitValidator::Measure measure, QLabel* note,
                     const QString& label)
{
    QString field = label;
    field.remove(u':').remove(QChar(0xFF1A));
    ui::ByteLimitValidator::limit(edit, maxBytes, std::move(measure), note,
                                  g_messageTable.Format(MSG_TEXT_BEYOND_FIELD, field.trimmed(), QString::number(maxBytes)));
}
