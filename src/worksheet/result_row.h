#pragma once
// One row of a result table. A fetched row of plain values (numbers, text,
// NULL) is kept packed: its values as compact bytes, a fraction of the
// memory of value objects, so a million fetched rows stay affordable. It
// unpacks into value objects the first time something needs them (an edit,
// the LOB editor); rows with other values hold value objects from the start.
// It owns whatever it holds.
#include <memory>
#include <vector>

#include "db/value.h"

class ResultRow {
public:
    ResultRow() = default;
    // Takes the values over (null entries: cells without a value object);
    // packs them when all are plain.
    explicit ResultRow(std::vector<kxWValue*> values);
    ResultRow(ResultRow&& other) noexcept = default;
    ResultRow& operator=(ResultRow&& other) noexcept;
    ~ResultRow();

    bool IsPacked() const { return static_cast<bool>(m_packed); }
    size_t size() const;
    // The value of a cell: a pointer into the row, or to `scratch` filled
    // from the packed bytes; null when the cell holds no value object.
    const kxWValue* Peek(size_t col, kxWValue& scratch) const;
    // The value objects, unpacked first when the row is packed.
    std::vector<kxWValue*>& Values();

private:
    void Release();

    std::unique_ptr<unsigned char[]> m_packed;
    std::vector<kxWValue*> m_values;
};
