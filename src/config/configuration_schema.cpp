// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration_schema.h"

#include <cstdint>

namespace config {

namespace {

// Reads and writes single fields of a 128-byte record by their DatField descriptions, and proves
// the field table sound while compiling. The accessors do no range checks of their own, so they
// rely on that proof and on being given a record of the kind the field belongs to.
constexpr bool fits(const DatField& f) {
  if (f.first_byte < 1 || f.width < 1 ||
      f.first_byte + f.width - 1 > static_cast<int>(platform::kRecordSize))
    return false;
  if (f.kind == StoredAs::Byte) return f.width == 1;
  if (f.kind == StoredAs::Integer) return f.width == 4;
  return true;
}

constexpr bool overlap(const DatField& a, const DatField& b) {
  // Fields that merely touch are fine: one at byte 36 of width 35 ends before one that begins at
  // 71.
  return a.record == b.record && a.first_byte < b.first_byte + b.width &&
         b.first_byte < a.first_byte + a.width;
}

// Each named field lies within its record, is as wide as its kind, and no
// two share a byte.
constexpr bool layout_holds() {
  // kWholeArea is not in kAll, since it shares its bytes with every area field.
  for (const DatField& a : dat::kAll) {
    if (!fits(a)) return false;
    for (const DatField& b : dat::kAll)
      if (&a != &b && overlap(a, b)) return false;
  }
  return true;
}
static_assert(layout_holds());

std::size_t offset(const DatField& f, int i = 0) {
  return static_cast<std::size_t>(f.first_byte - 1 + i);
}

}  // namespace

std::string_view field_bytes(const platform::Record& record, const DatField& field) {
  // The view points into the record, so it must be copied if it is to outlive it.
  return std::string_view(reinterpret_cast<const char*>(record.data()) + offset(field),
                          static_cast<std::size_t>(field.width));
}

char byte_at(const platform::Record& record, const DatField& field) {
  return static_cast<char>(record[offset(field)]);
}

int integer_at(const platform::Record& record, const DatField& field) {
  std::uint32_t v = 0;
  // Starts with the most significant byte: stored bytes 10, 0, 0, 0 give 10, and four bytes of 255
  // give -1.
  for (int i = 3; i >= 0; --i) v = (v << 8) | record[offset(field, i)];
  return static_cast<int>(v);
}

void put_text(platform::Record& record, const DatField& field, std::string_view text) {
  for (int i = 0; i < field.width; ++i)
    record[offset(field, i)] = i < static_cast<int>(text.size())
                                   ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                                   : ' ';
}

void put_byte(platform::Record& record, const DatField& field, char value) {
  record[offset(field)] = static_cast<std::uint8_t>(value);
}

void put_integer(platform::Record& record, const DatField& field, int value) {
  std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) record[offset(field, i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace config
