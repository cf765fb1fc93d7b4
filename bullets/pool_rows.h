// A family's per-member constants: one row per pool that the family knows, each row naming its
// pool in a field `pool`, found by pool id without a search.
#pragma once
#include "bullets/pools.h"
#include <array>
#include <cstddef>
#include <cstdint>

template <class Row, size_t N> class PoolRows {
  public:
    constexpr explicit PoolRows(const std::array<Row, N>& rows) : rows_(rows) {
        index_.fill(-1);
        for (size_t i = 0; i < N; ++i)
            index_[size_t(rows[i].pool)] = int16_t(i);
    }

    // The pool's row, or nullptr for a pool the family has no constants for.
    constexpr const Row* Find(PoolId id) const {
        const int16_t i = index_[size_t(id)];
        return i < 0 ? nullptr : &rows_[size_t(i)];
    }

    constexpr const std::array<Row, N>& Rows() const { return rows_; }

    // Every pool has at most one row (a second row would hide the first).
    constexpr bool EachPoolOnce() const {
        for (size_t i = 0; i < N; ++i)
            if (index_[size_t(rows_[i].pool)] != int16_t(i))
                return false;
        return true;
    }

    // Exactly the catalogue's pools that `isMember` picks have a row.
    template <class F> constexpr bool Covers(F isMember) const {
        for (const BulletPool& p : BulletPools)
            if (isMember(p) != (Find(p.id) != nullptr))
                return false;
        return true;
    }

  private:
    std::array<Row, N> rows_;
    std::array<int16_t, PoolCount> index_{};
};
