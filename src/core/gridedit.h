#pragma once

#include <QString>

#include <optional>

namespace vl {

// The cells a bulk grid editor changes: rows of text columns, some of them selected, one of them current.
class EditableGrid
{
public:
    EditableGrid() = default;
    EditableGrid(const EditableGrid &) = default;
    EditableGrid &operator=(const EditableGrid &) = default;
    virtual ~EditableGrid() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString cell(int row, int column) const = 0;
    virtual void setCell(int row, int column, const QString &text) = 0;
    virtual bool isSelected(int row) const = 0;
    // -1 while no row is current.
    virtual int currentRow() const = 0;
};

enum class GridScope { All, Selected };
enum class SplitMode { String, Position };
enum class SplitKeep { Right, Left };
enum class InsertAt { Prepend, Append };

// The four column operations of the bulk editors. A column or row that does not exist is passed over.
void ApplyEdit(EditableGrid &grid, int column, const QString &value);
void ApplyReplace(EditableGrid &grid, int column, const QString &search, const QString &replacement, bool caseSensitive,
                  GridScope scope);
// position: the text of the Position box, read as a whole number; surplusColumn: -1 for none.
void ApplySplit(EditableGrid &grid, int column, SplitMode mode, const QString &separator, const QString &position,
                SplitKeep keep, int surplusColumn, GridScope scope);
void ApplyInsert(EditableGrid &grid, int column, const QString &text, InsertAt at, GridScope scope);

// Split of one text at p, the 1-based place of the character dropped (0 or less: no split): the part kept
// and the surplus. The surplus loses its blanks at both ends, the kept part too when trimKept (column 0).
struct SplitParts
{
    QString kept;
    QString surplus;
};
std::optional<SplitParts> SplitText(const QString &s, qint64 p, SplitKeep keep, bool trimKept);
// Where String mode splits s: the separator's first occurrence (case-sensitive), 1-based; 0 when absent.
qint64 SeparatorPlace(const QString &s, const QString &separator);

// Replaces every occurrence left to right, never searching a replacement again.
QString ReplaceAll(const QString &s, const QString &search, const QString &replacement, bool caseSensitive);

} // namespace vl
