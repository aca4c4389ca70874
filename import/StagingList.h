#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QTreeWidget>

// A report list whose rows are found by key, each with a small icon and sub-items (key, text, report
// icon). Sub-item i shows in column i while there is such a column; further sub-items are kept but not
// shown. Icons are named by their keys in the window's image list.
class StagingList : public QTreeWidget {
    Q_OBJECT
public:
    StagingList(QWidget* parent, const QHash<QString, QIcon>& images);

    void clearRows();
    // A new row at the end; null (nothing added) when a row has that key already.
    QTreeWidgetItem* addRow(const QString& key, const QString& text, const QString& smallIcon);
    void setSubItem(QTreeWidgetItem* row, int index, const QString& key, const QString& text,
                    const QString& reportIcon = QString());
    QTreeWidgetItem* row(const QString& key) const { return m_rows.value(key); }
    QTreeWidgetItem* rowAt(int index) const { return topLevelItem(index); }
    int rowCount() const { return topLevelItemCount(); }

    static QString key(const QTreeWidgetItem* row);
    static QString smallIcon(const QTreeWidgetItem* row);
    void setSmallIcon(QTreeWidgetItem* row, const QString& icon);
    static QString subItemKey(const QTreeWidgetItem* row, int index);
    static QString subItemText(const QTreeWidgetItem* row, int index);
    static QString subItemIcon(const QTreeWidgetItem* row, int index);

private:
    const QHash<QString, QIcon>& m_images;
    QHash<QString, QTreeWidgetItem*> m_rows;
};
