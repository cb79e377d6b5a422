// SpecData: the base of records filled from a data table — each column sets the field of the same
// name (CSVReader::SetValue). LoadData<T> reads a whole table into records of type T, one per row.
//
// A record type T derives SpecData, has a static RegisterType() that registers its fields with
// the type registry (they are set by name from there), and an Equals(const T*) that says when a
// later row replaces an earlier one — or a DedupeKey() naming what Equals compares, which lets a
// long table load in linear time.
#pragma once

#include <cstddef>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflection.h"
#include "foundation/CSVReader.h"

class SpecData {
 public:
  virtual ~SpecData() = default;

  // The table a record type reads when no file is named; unset.
  static inline std::string dataFilename;

  // Whether a record loaded from the table may be kept; the base accepts every one.
  virtual bool ValidateData(const SpecData& spec) const;

  // CSVReader::Read of the text resource.
  static std::vector<CSVReader::Row> LoadCSV(const std::string& filename);

  // One record per row of the table, in row order. A row with a cell its record cannot take, or
  // without a cell for a column its record has, is left out with an error naming the line and
  // the column; a row equal to an earlier record (T::Equals) replaces it and moves to the end; a
  // `validate` that refuses a record leaves it out. A table that gives no record is an error.
  template <typename T>
  static std::vector<T> LoadData(const std::string& filename, const std::function<bool(const T&)>& validate);
  template <typename T>
  static std::vector<T> LoadData(const std::string& filename) {
    return LoadData<T>(filename, nullptr);
  }
  template <typename T>
  static std::vector<T> LoadData() {
    return LoadData<T>(dataFilename, nullptr);
  }
  // LoadData over a table already read; `filename` names it in messages.
  template <typename T>
  static std::vector<T> FromTable(const CSVReader::Table& table, const std::string& filename,
                                  const std::function<bool(const T&)>& validate);

 private:
  // Every column of the table into `record`; false, and an error naming the line, its first cell
  // and each bad column, when one fails.
  static bool Fill(void* record, const engine::TypeInfo& type, const CSVReader::Table& table,
                   const CSVReader::Line& line, const std::string& filename);
  // The log line that sums up a load (or the error that nothing loaded).
  static void ReportLoad(std::size_t records, std::size_t rows, const std::string& filename, std::string_view typeName);
};

template <typename T>
std::vector<T> SpecData::LoadData(const std::string& filename, const std::function<bool(const T&)>& validate) {
  return FromTable<T>(CSVReader::ReadTable(filename), filename, validate);
}

template <typename T>
std::vector<T> SpecData::FromTable(const CSVReader::Table& table, const std::string& filename,
                                   const std::function<bool(const T&)>& validate) {
  T::RegisterType();
  const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
  std::vector<T> records;
  if constexpr (requires(const T& r) { { r.DedupeKey() } -> std::convertible_to<std::string>; }) {
    // A keyed record finds its earlier self through a map, so a long table is not compared row
    // against row; a replaced slot stays empty until the end keeps the order of the rest.
    std::vector<std::optional<T>> slots;
    std::unordered_map<std::string, std::size_t> slotOfKey;
    for (const CSVReader::Line& line : table.rows) {
      T record;
      if (!Fill(&record, *type, table, line, filename)) continue;
      std::string key = record.DedupeKey();
      const auto earlier = slotOfKey.find(key);
      if (earlier != slotOfKey.end()) {
        slots[earlier->second].reset();
        slotOfKey.erase(earlier);
      }
      if (validate && !validate(record)) continue;
      slotOfKey.emplace(std::move(key), slots.size());
      slots.emplace_back(std::move(record));
    }
    records.reserve(slotOfKey.size());
    for (std::optional<T>& slot : slots) {
      if (slot) records.push_back(std::move(*slot));
    }
  } else {
    for (const CSVReader::Line& line : table.rows) {
      T record;
      if (!Fill(&record, *type, table, line, filename)) continue;
      std::erase_if(records, [&](const T& earlier) { return earlier.Equals(&record); });
      if (!validate || validate(record)) records.push_back(std::move(record));
    }
  }
  ReportLoad(records.size(), table.rows.size(), filename, type->name);
  return records;
}
