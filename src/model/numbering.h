// Numbers values in the order in which they are first seen, in constant time each. Every weld uses it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace kq {

// A `Value` consists of floats, and is compared as they are: -0 equals 0, and what holds a NaN is always new.
template <class Value>
class Numbering {
 public:
  struct Entry {
    int number;
    bool isNew;
  };

  Entry Add(const Value& value) {
    const int next = std::ssize(values_);
    if (!(value == value)) {  // NOLINT(misc-redundant-expression)
      values_.push_back(value);
      return {next, true};
    }
    if (2 * values_.size() >= cells_.size()) Grow();
    const uint32_t hash = Hash(value);
    size_t place = hash & (cells_.size() - 1);
    for (; cells_[place].number != kFree; place = (place + 1) & (cells_.size() - 1)) {
      if (cells_[place].hash == hash && values_[cells_[place].number] == value)
        return {cells_[place].number, false};
    }
    cells_[place] = {hash, next};
    values_.push_back(value);
    return {next, true};
  }

  // The values, each at the index of its number.
  std::vector<Value> TakeValues() && { return std::move(values_); }

 private:
  static constexpr int kFree = -1;
  static constexpr size_t kFewestCells = 16;

  struct Cell {
    uint32_t hash = 0;
    int number = kFree;
  };

  static uint32_t Hash(const Value& value) {
    constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    uint64_t hash = 0;
    for (const float part : std::bit_cast<std::array<float, sizeof(Value) / sizeof(float)>>(value)) {
      // Adding 0 turns -0 into 0.
      hash = (hash ^ std::bit_cast<uint32_t>(part + 0.0f)) * kGoldenRatio;
      hash ^= hash >> 32;
    }
    return hash * kGoldenRatio >> 32;
  }

  void Grow() {
    std::vector<Cell> cells(std::bit_floor(4 * values_.size() + kFewestCells));
    for (const Cell& cell : cells_) {
      if (cell.number == kFree) continue;
      size_t place = cell.hash & (cells.size() - 1);
      while (cells[place].number != kFree) place = (place + 1) & (cells.size() - 1);
      cells[place] = cell;
    }
    cells_ = std::move(cells);
  }

  std::vector<Value> values_;
  std::vector<Cell> cells_;  // open addressing; a power of two long, and at most half full
};

}  // namespace kq
