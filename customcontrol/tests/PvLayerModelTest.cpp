// The string-row table model: cells, headers, edits into the borrowed rows and the reset.

#include "PvCustomControl.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(PvLayerModelTest, CellsHeadersAndEditsFollowTheBorrowedRows)
{
    PvCc::LayerModel model;
    EXPECT_EQ(model.rowCount(), 0);
    // An empty model has no cell (0, 0), so index() gives an invalid index and data() has to cope
    // with it.
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());

    // The rows differ in length on purpose: the second has no cell in column 1, which the reads
    // and edits below rely on.
    QList<QStringList> rows{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c")}};
    model.setModalDatas(&rows);
    model.setHorizontalHeader({QStringLiteral("Status"), QStringLiteral("Name")});
    // The spy has to be connected before the refresh, or the signal with the row count 2 would be
    // missed.
    QSignalSpy counts(&model, &PvCc::LayerModel::updateCount);
    model.refrushModel();
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0][0].toInt(), 2);

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal).isValid());

    // The third case is the missing cell of the short row; the fourth is an existing cell asked
    // with a role that has no answer.
    const struct
    {
        int row, column, role;
        bool valid;
        const char *text;
    } cells[] = {{0, 1, Qt::DisplayRole, true, "b"},
                 {1, 0, Qt::DisplayRole, true, "c"},
                 {1, 1, Qt::DisplayRole, false, ""},
                 {0, 0, Qt::EditRole, false, ""}};

    for (const auto &c : cells) {
        const QVariant value = model.data(model.index(c.row, c.column), c.role);
        EXPECT_EQ(value.isValid(), c.valid) << c.row << "," << c.column;
        if (c.valid) {
            EXPECT_EQ(value.toString(), QString::fromUtf8(c.text));
        }
    }

    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("B"), Qt::DisplayRole));
    // The edit lands in the caller's own list, with no copy in between.
    EXPECT_EQ(rows[0][1], QStringLiteral("B"));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x"), Qt::EditRole));
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("x"), Qt::DisplayRole));
    // The refused edit must not lengthen the short row to make space for the cell.
    EXPECT_EQ(rows[1].size(), 1);
    // Still 1 from the accepted edit: a refused one emits nothing.
    EXPECT_EQ(changes.size(), 1);
}
