// SPDX-License-Identifier: GPL-3.0-or-later
// libarchive, loaded the first time an archive is read or written rather than
// with every start of the programs: it brings a dozen libraries (XML, ICU,
// the compressors) whose loading costs each run a millisecond, most of which
// never open an archive. The functions the programs call are defined here and
// hand each call to the library's own.

#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/dos_error.h"

namespace {

// Finds a function of the library by name, opening the library on the first call and keeping it
// open from then on. Each forwarding function below asks for its symbol once, at its own first
// call, stores the pointer in a static and then calls straight through it. A library that cannot
// be opened, or that lacks the function, shows up as a DosError from whichever forwarding function
// was called, not at program start. The result is never null, so callers use it unchecked.
void* library_symbol(const char* name) {
  static void* library = nullptr;
  static std::string failure;
  static std::once_flag loaded;
  // Threads that arrive together wait here until one has finished the load. The lambda returns
  // normally even when dlopen fails, so the flag counts as done: the load is not tried again, and
  // each later call throws with the same stored failure text.
  std::call_once(loaded, [] {
    // RTLD_NOW resolves the functions the library needs at once, so a broken installation fails
    // here and not in the middle of an archive. RTLD_LOCAL keeps its symbols out of the lookup for
    // libraries loaded later.
    library = ::dlopen(QOR_LIBARCHIVE_SONAME, RTLD_NOW | RTLD_LOCAL);
    // The text is copied at once, because a later call of the dl functions may overwrite or clear
    // it.
    if (!library) failure = ::dlerror();
  });
  if (!library)
    throw platform::DosError(platform::code::kFileNotFound,
                             std::string(QOR_LIBARCHIVE_SONAME) + ": " + failure);
  // The lookup goes through the library's handle, which searches that library and its
  // dependencies. A search of the whole program could find the function of the same name defined
  // below, which would then call itself without end.
  void* symbol = ::dlsym(library, name);
  if (!symbol)
    throw platform::DosError(platform::code::kFileNotFound,
                             std::string(QOR_LIBARCHIVE_SONAME) + ": no " + name);
  return symbol;
}

}  // namespace

// Each function as archive.h declares it, handed on to the library's.
#define QOR_HAND_ON(result, name, params, args)                                        \
  extern "C" result name params {                                                      \
    static const auto real = reinterpret_cast<decltype(&name)>(library_symbol(#name)); \
    return real args;                                                                  \
  }

// For archive_read_free the macro makes a function that looks up "archive_read_free" once and
// returns real(a). The static is set under the language's own lock; if the lookup throws, it stays
// unset and the next call looks again. The parameters must agree with archive.h, since the
// pointer's type is taken from the declared name. A further libarchive function needs its own line
// here, with the argument names repeated in the last list.
QOR_HAND_ON(struct archive*, archive_read_new, (void), ())
QOR_HAND_ON(int, archive_read_free, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_filter_bzip2, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_filter_compress, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_filter_gzip, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_filter_lz4, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_filter_lzip, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_filter_lzma, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_filter_xz, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_filter_zstd, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_format_7zip, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_format_cab, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_format_iso9660, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_format_lha, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_format_rar, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_format_rar5, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_format_tar, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_support_format_zip, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_set_callback_data, (struct archive * a, void* data), (a, data))
QOR_HAND_ON(int, archive_read_set_read_callback,
            (struct archive * a, archive_read_callback* callback), (a, callback))
QOR_HAND_ON(int, archive_read_set_seek_callback,
            (struct archive * a, archive_seek_callback* callback), (a, callback))
QOR_HAND_ON(int, archive_read_set_skip_callback,
            (struct archive * a, archive_skip_callback* callback), (a, callback))
QOR_HAND_ON(int, archive_read_open1, (struct archive * a), (a))
QOR_HAND_ON(int, archive_read_next_header, (struct archive * a, struct archive_entry** entry),
            (a, entry))
QOR_HAND_ON(int, archive_read_data_block,
            (struct archive * a, const void** buff, size_t* size, la_int64_t* offset),
            (a, buff, size, offset))
QOR_HAND_ON(int, archive_read_has_encrypted_entries, (struct archive * a), (a))
QOR_HAND_ON(int, archive_format, (struct archive * a), (a))
QOR_HAND_ON(int, archive_filter_count, (struct archive * a), (a))
QOR_HAND_ON(const char*, archive_error_string, (struct archive * a), (a))
QOR_HAND_ON(struct archive*, archive_write_new, (void), ())
QOR_HAND_ON(int, archive_write_set_format_zip, (struct archive * a), (a))
QOR_HAND_ON(int, archive_write_open_filename, (struct archive * a, const char* file), (a, file))
QOR_HAND_ON(int, archive_write_header, (struct archive * a, struct archive_entry* entry),
            (a, entry))
QOR_HAND_ON(la_ssize_t, archive_write_data, (struct archive * a, const void* data, size_t size),
            (a, data, size))
QOR_HAND_ON(int, archive_write_close, (struct archive * a), (a))
QOR_HAND_ON(int, archive_write_free, (struct archive * a), (a))
QOR_HAND_ON(struct archive_entry*, archive_entry_new, (void), ())
QOR_HAND_ON(void, archive_entry_free, (struct archive_entry * e), (e))
QOR_HAND_ON(const char*, archive_entry_pathname, (struct archive_entry * e), (e))
QOR_HAND_ON(__LA_MODE_T, archive_entry_filetype, (struct archive_entry * e), (e))
QOR_HAND_ON(int, archive_entry_is_data_encrypted, (struct archive_entry * e), (e))
QOR_HAND_ON(int, archive_entry_is_encrypted, (struct archive_entry * e), (e))
QOR_HAND_ON(void, archive_entry_set_filetype, (struct archive_entry * e, unsigned int type),
            (e, type))
QOR_HAND_ON(void, archive_entry_set_mtime, (struct archive_entry * e, time_t seconds, long ns),
            (e, seconds, ns))
QOR_HAND_ON(void, archive_entry_set_pathname, (struct archive_entry * e, const char* path),
            (e, path))
QOR_HAND_ON(void, archive_entry_set_perm, (struct archive_entry * e, __LA_MODE_T perm), (e, perm))
QOR_HAND_ON(void, archive_entry_set_size, (struct archive_entry * e, la_int64_t size), (e, size))

// The one function of a variable argument list: the message is made here.
extern "C" void archive_set_error(struct archive* a, int err, const char* format, ...) {
  // The macro cannot serve here, as C++ has no way to pass on a "..." list. The pointer keeps the
  // variadic type, which the call below must use.
  static const auto real =
      reinterpret_cast<decltype(&archive_set_error)>(library_symbol("archive_set_error"));
  // vsnprintf cuts a longer message to 511 characters and always ends it with a NUL.
  char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  // The finished message goes as an argument to "%s", not as the format: a percent sign in it, as
  // in "50% read", would otherwise be taken for a conversion with no argument behind it.
  real(a, err, "%s", message);
}
