// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/name_fates.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "descriptions/dos_name_key.h"
#include "descriptions/line_starts.h"

namespace fileops {

namespace {

// A name's DOS name (dos_name_key) as a lookup compares it: its hash and,
// for the usual 8.3 name, its bytes, made in one pass over the name without
// a string. Any other name (a long one, in quotes) has its key made whole.
struct NameKey {
  static constexpr std::size_t kHeld = 12;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  char bytes[kHeld];
  std::uint8_t size = 0;
  std::string whole;  // the key, when it is not held in bytes

  explicit NameKey(std::string_view name) {
    if (!held(name)) {
      whole = descriptions::dos_name_key(name);
      for (char c : whole) add(c);
    }
  }

  bool operator==(const NameKey& o) const {
    return hash == o.hash && size == o.size && whole == o.whole &&
           std::memcmp(bytes, o.bytes, size) == 0;
  }

 private:
  void add(char c) { hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull; }

  // An 8.3 name of the characters DOS allows, in any case: held upper-cased,
  // without the final dot of a name without extension (as dos_name_key).
  bool held(std::string_view name) {
    if (!name.empty() && name.back() == '.' && name.find('.') == name.size() - 1)
      name.remove_suffix(1);
    if (name.empty() || name.size() > kHeld) return false;
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
      char c = name[i];
      const unsigned char u = static_cast<unsigned char>(c);
      if (c == '.') {
        if (dot != std::string_view::npos || i == 0 || i > 8) return false;
        dot = i;
      } else if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
        return false;
      }
      (void)u;
      bytes[i] = c;
    }
    if (dot == std::string_view::npos ? name.size() > 8 : name.size() - dot - 1 > 3) return false;
    size = static_cast<std::uint8_t>(name.size());
    for (std::size_t i = 0; i < size; ++i) add(bytes[i]);
    return true;
  }
};

// The names alone of one DOS name, each group in one slot of a table with
// its key: whether an entry describes it, and which of them stays otherwise.
struct NameGroup {
  std::uint64_t hash = 0;
  std::uint32_t keeper = UINT32_MAX;  // UINT32_MAX: an empty slot
  std::uint32_t whole = 0;            // the key's index among the whole ones, + 1
  char bytes[NameKey::kHeld];
  std::uint8_t size = 0;
  bool keeper_listed = false;
  bool described = false;
};

// The groups by their keys, looked up by open addressing.
class NameGroups {
 public:
  explicit NameGroups(std::size_t most) {
    std::size_t capacity = 16;
    while (capacity < 2 * most) capacity *= 2;
    slots_.resize(capacity);
  }

  // Asks the memory for the key's first slot ahead of its lookup: the
  // table is far larger than the caches, and its slots are met at random.
  void prefetch(std::uint64_t hash) const {
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }

  NameGroup* find(const NameKey& key) {
    for (std::size_t at = key.hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      NameGroup& g = slots_[at];
      if (g.keeper == UINT32_MAX) return nullptr;
      if (g.hash == key.hash && same(g, key)) return &g;
    }
  }

  void add(const NameKey& key, std::uint32_t first, bool listed) {
    std::size_t at = key.hash & (slots_.size() - 1);
    while (slots_[at].keeper != UINT32_MAX) at = (at + 1) & (slots_.size() - 1);
    NameGroup& g = slots_[at];
    g.hash = key.hash;
    g.keeper = first;
    g.keeper_listed = listed;
    g.size = key.size;
    std::memcpy(g.bytes, key.bytes, key.size);
    if (!key.whole.empty()) {
      wholes_.push_back(key.whole);
      g.whole = static_cast<std::uint32_t>(wholes_.size());
    }
  }

  template <class Each>
  void for_each(const Each& each) const {
    for (const NameGroup& g : slots_)
      if (g.keeper != UINT32_MAX) each(g);
  }

 private:
  bool same(const NameGroup& g, const NameKey& key) const {
    if (g.whole || !key.whole.empty()) return g.whole && wholes_[g.whole - 1] == key.whole;
    return g.size == key.size && std::memcmp(g.bytes, key.bytes, key.size) == 0;
  }

  std::vector<NameGroup> slots_;
  std::vector<std::string> wholes_;
};

}  // namespace

std::vector<NameFate> name_fates(const Lines& texts, const descriptions::TagList& tags,
                                 const ListedNames* listed, const std::vector<bool>& alone) {
  std::vector<NameFate> fates(texts.size(), NameFate::NotAName);
  const descriptions::LineStarts comments = descriptions::comment_tags(tags);
  std::size_t names = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = texts[i];
    if (!descriptions::is_name_alone(text) || (!alone.empty() && !alone[i]) ||
        comments.begins(text))
      continue;
    fates[i] = NameFate::Goes;
    ++names;
  }
  if (names == 0) return fates;
  NameGroups groups(names);
  // A batch at a time: each batch's slots are asked for before the first of
  // them is looked at.
  constexpr std::size_t kBatch = 16;
  std::vector<NameKey> batch;
  std::vector<std::uint32_t> at;
  batch.reserve(kBatch);
  at.reserve(kBatch);
  auto group_names = [&] {
    for (const NameKey& key : batch) groups.prefetch(key.hash);
    for (std::size_t k = 0; k < batch.size(); ++k) {
      const std::uint32_t i = at[k];
      const bool is_listed = listed && listed->has(texts[i].data());
      if (NameGroup* g = groups.find(batch[k])) {
        // One of the file's before a listed one; of the same kind, the last.
        if (!is_listed || g->keeper_listed) {
          g->keeper = i;
          g->keeper_listed = is_listed;
        }
      } else {
        groups.add(batch[k], i, is_listed);
      }
    }
    batch.clear();
    at.clear();
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (fates[i] != NameFate::Goes) continue;
    batch.emplace_back(texts[i]);
    at.push_back(static_cast<std::uint32_t>(i));
    if (batch.size() == kBatch) group_names();
  }
  group_names();
  auto look_up = [&] {
    for (const NameKey& key : batch) groups.prefetch(key.hash);
    for (const NameKey& key : batch)
      if (NameGroup* g = groups.find(key)) g->described = true;
    batch.clear();
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = texts[i];
    // A line that continues another names no file.
    if (fates[i] != NameFate::NotAName || text.empty() || text[0] == ' ' || text[0] == '\t' ||
        comments.begins(text))
      continue;
    const std::string_view name = descriptions::entry_name(text);
    if (name.empty()) continue;
    batch.emplace_back(name);
    if (batch.size() == kBatch) look_up();
  }
  look_up();
  groups.for_each([&](const NameGroup& g) {
    if (!g.described) fates[g.keeper] = NameFate::Stays;
  });
  return fates;
}

}  // namespace fileops
