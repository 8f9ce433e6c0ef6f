#pragma once
// An entry of the sorted list boxes: sorted by its text without regard to case, as the
// system's sorted list boxes sort.
#include <QListWidgetItem>

class CNoCaseListItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        const int byCase = text().compare(other.text(), Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : text() < other.text();
    }
};

// Adds a sorted entry to the list.
inline void AddNoCaseItem(QListWidget& list, const QString& text)
{
    list.addItem(new CNoCaseListItem(text));
}
